#include "cleanup/BackupCheck.h"

#include <unordered_map>

#include "cleanup/SevenZipReader.h"

namespace zelvar {

RBackupCheck CheckBackupArchive(const std::string& libraryPath, const std::string& archivePath,
                                const std::vector<RExpectedEntry>& expected, const std::atomic<bool>* stop) {
  RBackupCheck check;
  RZipReadControl control;
  control.Stop = stop;
  TZipReader::ROpened opened = TZipReader::Open(libraryPath, archivePath, control);
  if (!opened.Reader) {
    check.Message = opened.Error;
    return check;
  }
  const RZipReadResult tested = opened.Reader->Test(control);
  if (!tested.Ok) {
    check.Canceled = tested.Canceled;
    check.Message = tested.Canceled ? tested.Message : "the archive failed its test: " + tested.Message;
    return check;
  }
  std::unordered_map<std::string, const RZipEntryInfo*> byPath;
  for (const RZipEntryInfo& entry : opened.Reader->Entries()) byPath.emplace(entry.Path, &entry);
  for (const RExpectedEntry& want : expected) {
    const auto found = byPath.find(want.ArchivePath);
    if (found == byPath.end() || found->second->IsFolder) {
      check.Message = "the archive lacks the entry " + want.ArchivePath;
      return check;
    }
    if (found->second->Size != want.Size) {
      check.Message = want.Source + " changed while it was archived";
      return check;
    }
    check.Sources.insert(want.Source);
  }
  check.Ok = true;
  return check;
}

}  // namespace zelvar
