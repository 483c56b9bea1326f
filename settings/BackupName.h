// The backup archive's name. Start-up makes one in the documents folder; a backup then
// asks for a fresh one of its own moment in that name's folder, unless the user chose a
// file (the save dialog, the console's file name, or the saved name that comes back when
// unique names are off).
#pragma once

#include <string>

#include "settings/Globals.h"

namespace zelvar {

// "<documents>/Zelvar/Backup_<stamp>.zip".
std::string MakeDefaultBackupFileName(const std::string& documentsFolder, const std::string& stamp);

struct RWantedBackup {
  std::string Path;
  bool Named = false;  // chosen by the user; otherwise a default name that must not replace a file
};

// What a backup made at the moment of stamp ("dd.mm.yyyy-hhnnss") asks for.
RWantedBackup WantedBackupFile(const RSettingsGlobals& settings, const std::string& stamp);

}  // namespace zelvar
