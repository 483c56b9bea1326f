// The backup archive: the client's main files and the chosen categories of a scan, packed
// into one ZIP from which the client is restored by plain extraction.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cleanup/BackupItems.h"
#include "cleanup/BackupManifest.h"
#include "cleanup/BackupSet.h"
#include "client/WOTInfo.h"
#include "core/JobControl.h"
#include "scanner/ScanResult.h"

namespace zelvar {

struct RBackupControl {
  // The archive to write.
  std::string Archive;
  std::string LibraryPath;  // 7-Zip's library
  // 0 stores with "COPY"; any other level is "DEFLATE64" at that level.
  std::uint32_t Level = 1;
  // Sends the "Backup" statistics event (not in a dry run).
  bool SendStatistics = false;
  // False: a file that appears at Archive meanwhile is kept and the backup fails (for a
  // fresh name, which must never replace anything).
  bool ReplaceExisting = true;
  // Without ReplaceExisting, for a default name: when a file took it meanwhile (another run
  // of the same second), the name to take instead; the result's ArchivePath says which.
  std::function<std::string(const std::string& taken)> NextName;
  // The categories that the deletion removes whole after this backup (RemovedAsFolders):
  // their folders go in whole, dot folders included, the screenshots folder with every file.
  TCategorySet WholeFolders;
  // Whole folders of the client that the deletion removes besides the categories.
  std::vector<std::string> Folders;
  // Single files of the client a mods action moves, and what it moves where (told in the
  // archive's description, so that the restore undoes the moves).
  std::vector<std::string> Files;
  std::vector<RManifestMove> Moves;
  std::vector<std::string> MadeFolders;
  bool WithoutMainFiles = false;
  // Shows the bytes written (Compressing), then the bytes tested (Checking); a stop asked
  // of it from any thread cancels, and the earlier archive stays as it was.
  TJobControl* Job = nullptr;
  // A test seam: called from the library's threads as the archive is written.
  std::function<void()> WhileWriting;
  // The Windows form of an external file's native path, for its "Disk <letter>" folder.
  // Unset: through the drives of the client's Wine prefix; a file that no drive reaches,
  // or any file of a client outside a prefix, goes under "Disk Z".
  TWindowsPathOf WindowsPathOf;
  // Everything but the writing: the library, the entries, the archive's folder are checked
  // and the entries returned.
  bool DryRun = false;
};

struct RBackupResult {
  bool Ok = false;  // written and tested; a backup that is not Ok leaves no archive behind
  bool Canceled = false;
  std::string Message;              // what failed, for the log; the caller shows its own message
  std::string ArchivePath;          // the archive written (dry: to be written)
  std::size_t Entries = 0;          // of the archive, its description included
  std::vector<RArchiveItem> Items;  // a dry run's entries, without the description
  // The archive was opened again and every entry's CRC checked.
  bool Tested = false;
  // The native paths whose entries are in the tested archive, each with the file or link
  // as its entry holds it: only these may be deleted, and only while they are still that.
  // Unset: the file changed while it was read, so its entry vouches for nothing.
  std::unordered_map<std::string, std::optional<RFileIdentity>> ArchivedSources;
  // Files the archive leaves out on their own, with the reason; the rest went in.
  std::vector<RLeftOut> LeftOut;
};

// Writes the archive control.Archive names at control.Level, through the library at
// control.LibraryPath. Each included category takes part only when the scan found it. The
// archive's last entry, "zelvar-backup.json", describes every other entry (see
// BackupManifest.h). An existing archive of that name is replaced only by a complete new
// one, and only once it was opened again and tested: Ok only when it passed, and an
// archive that fails its test is never kept.
// Temporary files that killed runs left in the archive's folder are removed first.
RBackupResult CreateBackupArchive(const RMods& mods, const RWOTInfo& client, const TBackupSet& include,
                                  const RBackupControl& control = {});

}  // namespace zelvar
