// The backup archive: the client's main files and the chosen categories of a scan, packed
// into one ZIP from which the client is restored by plain extraction.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cleanup/BackupItems.h"
#include "cleanup/BackupSet.h"
#include "client/WOTInfo.h"
#include "scanner/ScanResult.h"

namespace zelvar {

struct RBackupControl {
  // Bytes done of the total, from the library's worker threads: hand it to the window's
  // thread yourself.
  std::function<void(std::uint64_t done, std::uint64_t total)> Progress;
  // Set from any thread to cancel; the earlier archive then stays as it was.
  const std::atomic<bool>* Stop = nullptr;
  // The Windows form of an external file's native path, for its "Disk <letter>" folder.
  // Unset: through the drives of the client's Wine prefix; a file that no drive reaches,
  // or any file of a client outside a prefix, goes under "Disk Z".
  TWindowsPathOf WindowsPathOf;
  // Everything but the writing: the library, the entries, the archive's folder are checked
  // and the entries returned.
  bool DryRun = false;
};

struct RBackupResult {
  bool Ok = false;
  bool Canceled = false;
  std::string Message;  // what failed, for the log; the caller shows its own message
  std::size_t Entries = 0;
  std::vector<RArchiveItem> Items;  // a dry run's entries
};

// Writes the archive named by the BackupFileName setting, with the level of the
// BackupCompressRatio setting (0 stores with "COPY", any other level uses "DEFLATE64" at
// that level), through the library at SevenZipDllPath. Each included category takes part
// only when the scan found it. An existing archive of that name is replaced only by a
// complete new one. Sends the "Backup" statistics event when statistics are on.
RBackupResult CreateBackupArchive(const RMods& mods, const RWOTInfo& client, const TBackupSet& include,
                                  const RBackupControl& control = {});

}  // namespace zelvar
