// The cleanup as one operation, for the console and the window alike: the backup of what
// is to be deleted, then the deletion, then the repair of paths.xml. Everything it needs
// comes in the request and everything it did goes back in the result; it reads no
// process-wide choices of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleanup/ArchiveTarget.h"
#include "cleanup/BackupArchive.h"
#include "cleanup/DeleteComponents.h"
#include "client/WOTInfo.h"
#include "core/JobControl.h"
#include "integrity/WOTUpdate.h"
#include "scanner/Categories.h"
#include "scanner/ScanResult.h"

namespace zelvar {

// What to clean, as a plain value; the scan it follows and the job control that reports
// and stops it come beside it.
struct RCleanupRequest {
  RWOTInfo Client;
  TCategorySet Delete;
  // Whole folders of the client deleted (and backed up) besides the categories: the stale
  // version folders of mods/ and res_mods/. One that holds a version folder the game loads
  // is refused.
  std::vector<std::string> Folders;
  // Single files of the client deleted (and backed up) besides the categories: packages
  // chosen one by one.
  std::vector<std::string> Files;
  bool Backup = false;            // archive first; a backup that fails or is stopped deletes nothing
  TCategorySet BackupCategories;  // besides the client's main files
  std::string Archive;            // the archive wanted
  std::string LibraryPath;        // 7-Zip's library, for the backup
  std::uint32_t BackupLevel = 1;  // 0 stores, 1 to 7 compress
  bool ArchiveNamed = false;      // chosen by the user, not a default name
  bool OverwriteConfirmed = false;
  bool KeepPreferences = false;
  bool KeepXVMTokens = false;
  bool DryRun = false;
  bool SendStatistics = false;
  bool RecreateOnlyWithInternalMods = false;
  // The update server's paths.xml when it may serve as the repair text; empty: the
  // scanned lines without the foreign records.
  std::string ServerPathsXml;

  bool Deletes() const { return !Delete.Empty() || !Folders.empty() || !Files.empty(); }
};

struct RCleanupPlanLine {
  Category Id;
  std::string Name;        // a further folder or file: its path below the client
  std::int64_t Files = 0;  // paths.xml: its foreign and dead records
  std::int64_t Size = 0;
  bool BackedUp = false;  // the backup holds it (the launcher's downloads never are)
};
struct RCleanupResult {
  bool BackupAsked = false;
  std::string TargetRefusal;  // the archive target was refused: nothing was done
  RBackupResult Backup;       // Message says why a backup failed
  std::string ArchivePath;    // the archive written (or, dry, to be written)
  bool Deleted = false;       // the deletion ran
  RDeleteResult Deletion;
  std::int64_t BytesFreed = 0;  // (dry: to be freed)
  // With a backup: the deleted categories it does not hold, so nothing brings them back.
  std::vector<RCleanupPlanLine> NotBackedUp;

  bool BackupFailed() const { return BackupAsked && (!TargetRefusal.empty() || !Backup.Ok); }
  bool Stopped() const { return (BackupAsked && Backup.Canceled) || Deletion.Stopped; }
  // Something chosen for deletion stayed on the disk.
  bool Incomplete() const { return Deletion.Error || !Deletion.Log.Failed.empty(); }
};

// The job control shows the phase (Compressing, Checking, Deleting) with its counters; a
// stop asked of it cancels the backup (its temporary file goes) or ends the deletion
// between two entries.
RCleanupResult RunCleanup(const RMods& scan, const RCleanupRequest& request, TJobControl& job);

// RunCleanup's two halves, for a caller that shows each under its own panel: the backup
// (true when the deletion may follow), then the deletion.
bool BackUpForCleanup(const RMods& scan, const RCleanupRequest& request, TJobControl& job, RCleanupResult& result);
void DeleteForCleanup(const RMods& scan, const RCleanupRequest& request, TJobControl& job, RCleanupResult& result);

// The server's paths.xml as the repair text, when the server was asked and answered;
// else empty.
std::string ServerRepairText(const RWOTUpdate& server, bool connectToServer);

// What a cleanup will take, for the question or the printed plan before it.
struct RCleanupPlan {
  // Each deleted category the scan found, then each further folder and file.
  std::vector<RCleanupPlanLine> Lines;
  std::int64_t Files = 0;
  std::int64_t Folders = 0;  // that the scan found in the categories removed whole, their own included
  std::int64_t Size = 0;
  bool Backup = false;
  RArchiveTarget Archive;  // with Backup: the file it will write, or why none may be
};
RCleanupPlan PlanCleanup(const RMods& scan, const RCleanupRequest& request);

}  // namespace zelvar
