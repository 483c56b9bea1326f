// The written backup, opened again through 7-Zip's library and tested before anything is
// deleted on the strength of it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/JobControl.h"

namespace zelvar {

// What an entry must be in the archive: written from Source with Size bytes.
struct RExpectedEntry {
  std::string ArchivePath;
  std::string Source;
  std::uint64_t Size = 0;
};

struct RBackupCheck {
  bool Ok = false;
  bool Canceled = false;
  std::string Message;
  std::unordered_set<std::string> Sources;  // of the entries found sound, with the size written
};

// Tests every entry's data (CRC) and compares the entries with expected: an entry that is
// missing, of another size (its file changed while it was read) or damaged fails the check.
// The test runs on up to one thread per processor, one for every bytesPerWorker. job (when
// given) shows the bytes tested of the archive's whole (Checking); a stop asked of it cancels.
RBackupCheck CheckBackupArchive(const std::string& libraryPath, const std::string& archivePath,
                                const std::vector<RExpectedEntry>& expected, TJobControl* job,
                                std::uint64_t bytesPerWorker = std::uint64_t{32} << 20);

}  // namespace zelvar
