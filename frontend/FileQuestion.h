// A question for a file, as a value: a window shows it in its own open or save dialog and
// answers with the chosen path, or nothing when the user cancelled.
#pragma once

#include <string>

namespace zelvar {

struct RFileQuestion {
  bool Save = false;
  std::string FileName;  // shown first; its folder is where the dialog opens
  std::string Filter;    // "Archive-files (*.zip)|*.zip|All files (*.*)|*.*"
  std::string Title;
  bool OverwritePrompt = true;  // a save dialog asks before an existing file is chosen
  bool PathMustExist = false;
  bool FileMustExist = false;
};

// The client's WorldOfTanks.exe, starting from the path shown.
RFileQuestion ClientFileQuestion(const std::string& shown);
// The backup archive's name, starting from the name shown.
RFileQuestion BackupFileQuestion(const std::string& shown);
// A Zelvar backup to restore, starting in the backup folder (a folder path ends with its
// separator), and the folder menu's item that asks it, in language.
RFileQuestion RestoreFileQuestion(const std::string& backupFolder, unsigned language);
std::string RestoreItemCaption(unsigned language);

}  // namespace zelvar
