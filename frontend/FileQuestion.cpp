#include "frontend/FileQuestion.h"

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
  q.Save = true;
  q.FileName = shown;
  q.Filter = "Archive-files (*.zip)|*.zip|All files (*.*)|*.*";
  return q;
}

}  // namespace zelvar
