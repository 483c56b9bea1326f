/*
 * Builds backup archive paths from a folder and a stamp, or passes a user-chosen path through
 * unchanged.
 */
#include "settings/BackupName.h"

#include "core/FolderPath.h"

namespace zelvar {

std::string MakeDefaultBackupFileName(const std::string& documentsFolder, const std::string& stamp) {
  return documentsFolder + "/Zelvar/Backup_" + stamp + ".zip";
}

RWantedBackup WantedBackupFile(const RSettingsGlobals& settings, const std::string& stamp) {
  if (settings.BackupNameChosen) return {settings.BackupFileName, true};
  std::string folder = ContainingFolder(settings.BackupFileName);
  // A folder with or without its separator gives the same path.
  if (folder.back() != '/') folder += '/';
  return {folder + "Backup_" + stamp + ".zip", false};
}

}  // namespace zelvar
