// What a player does with mods besides deleting them: a package turned off and on again
// (renamed to and from .wotmod.disabled), safe mode on and off (every enabled package of
// the current folder and the current res_mods content set aside into the client's
// zelvar-safe-mode folder, and brought back), and the mods of a stale version folder
// carried over into the current one. Every action renames, inside the client only, through
// folders opened without following links, never over an entry that is there; before it,
// a tested backup of every file it moves, whose description names the moves, so that the
// restore undoes them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cleanup/BackupArchive.h"
#include "cleanup/BackupManifest.h"
#include "client/WOTInfo.h"
#include "core/JobControl.h"
#include "scanner/ModInventory.h"

namespace zelvar {

enum class EModAction : std::uint8_t { Disable, Enable, DisableAll, EnableAll, CarryOver };

struct RModActionRequest {
  RWOTInfo Client;
  EModAction Action = EModAction::Disable;
  std::string Id;            // Disable, Enable: the package's meta.xml id, its file name or its path
  std::string FromVersion;   // CarryOver: the stale folder; empty: the newest one older than the current
  bool PreferNewer = false;  // CarryOver: a package of an id the current folder holds comes over when newer
  bool Copy = false;         // CarryOver: copy the files, the stale folder keeps them
  bool DryRun = false;
  // The backup before the action (always made).
  std::string Archive;
  bool ArchiveNamed = false;
  bool OverwriteConfirmed = false;
  std::uint32_t BackupLevel = 1;
  std::string LibraryPath;  // 7-Zip's library, for the backup
  unsigned Language = 0;    // of the plan's and the result's reasons: 0 Russian, 1 English
};

struct RModRefusal {
  std::string Path;
  std::string Reason;
};

struct RModActionPlan {
  std::string Error;  // nothing to act on was found (no such package, no stale folder)
  std::vector<RManifestMove> Moves;
  std::vector<RModRefusal> Refused;      // left where they are, with the reason
  std::vector<RModRefusal> Kept;         // stale packages whose id the current folder holds: they stay
  std::vector<std::string> MadeFolders;  // folders the moves make, top down, each with its separator
  // Folders whose subfolders the moves empty go afterwards, the folder itself included.
  std::vector<std::string> EmptiedRoots;
  std::set<std::string> Copied;  // the moves (by From) that copy and leave their file
};

struct RModActionResult {
  RModActionPlan Plan;
  std::string TargetRefusal;  // the archive's name was refused: nothing was done
  RBackupResult Backup;
  std::string ArchivePath;
  std::vector<RManifestMove> Done;   // (dry: would be done)
  std::vector<RModRefusal> Refused;  // the plan's and those the moves met
  bool Stopped = false;

  bool BackupFailed() const { return !TargetRefusal.empty() || (!Plan.Moves.empty() && !Backup.Ok); }
};

// What the action would move, judged against the disk as it is now; inventory is the
// client's, just made.
RModActionPlan PlanModAction(const RModInventory& inventory, const RModActionRequest& request);

// The plan, its backup, then the moves; nothing moves when the backup fails or the job is
// stopped before the moves.
RModActionResult RunModAction(const RModInventory& inventory, const RModActionRequest& request, TJobControl& job);

}  // namespace zelvar
