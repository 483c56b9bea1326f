/*
 * Prepares the settings of the file dialogs for choosing the client, saving a backup and restoring
 * one. Filters are label and pattern pairs joined by "|".
 */
#include "frontend/FileQuestion.h"

#include "core/Texts.h"

namespace zelvar {

RFileQuestion ClientFileQuestion(const std::string& shown) {
  RFileQuestion q;
  q.FileName = shown;
  q.Filter = "WorldOfTanks (*.exe)|WorldOfTanks.exe";
  q.PathMustExist = true;
  q.FileMustExist = true;
  return q;
}

RFileQuestion BackupFileQuestion(const std::string& shown) {
  RFileQuestion q;
  // The file to save may not exist yet, so neither existence flag is set here, unlike in the two
  // questions that open a file.
  q.Save = true;
  q.FileName = shown;
  q.Filter = "Archive-files (*.zip)|*.zip|All files (*.*)|*.*";
  return q;
}

RFileQuestion RestoreFileQuestion(const std::string& backupFolder, unsigned language) {
  RFileQuestion q;
  q.FileName = backupFolder;
  q.Title = Text(sChooseBackupTitle, language);
  q.Filter = Text(sBackupFilter, language);
  q.PathMustExist = true;
  q.FileMustExist = true;
  return q;
}

std::string RestoreItemCaption(unsigned language) { return Text(sRestoreFromBackup, language); }

}  // namespace zelvar
