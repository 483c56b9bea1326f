// Putting a Zelvar backup back where its files came from: the undo of a cleanup.
//
// Each entry goes to the native path the archive's description (zelvar-backup.json) names
// for it, re-rooted to the chosen client and its cache folder; without a description, by
// the archive's own layout ("WorldOfTanks/..." into the client folder, "Disk X/..." through
// the client's prefix drives, "Wargaming.net/WorldOfTanks/..." and "Lesta/MirTankov/..."
// into the game's cache folder). Nothing is written outside the client's world (the client
// folder, its cache folder, its prefix's drive_c), nor through a link on the way; an
// existing file with other content is kept unless the request overwrites; the client's
// main files come back only into a client of the archive's version.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/WOTInfo.h"
#include "core/JobControl.h"

namespace zelvar {

struct RRestoreItem;

// The steps of a restore, in order; Progress counts entries in Reading and Placing, bytes in
// Writing (the inflation that tests every entry and writes the wanted ones).
struct RRestoreRequest {
  std::string ArchivePath;
  std::string LibraryPath;  // 7-Zip's library
  RWOTInfo Client;          // the located client the files go back to
  bool Overwrite = false;   // replace existing files of other content
  bool DryRun = false;      // judge everything, write nothing
  bool JudgeOnly = false;   // judge every entry and stop there: no test pass, nothing written
  // Called on the caller's thread with every entry as soon as it is judged (in the
  // archive's order), so a plan can be shown while the archive is still being read.
  std::function<void(const RRestoreItem& item)> Judged;
  // A test seam: called once the archive is read and tested, before anything is put in place.
  std::function<void()> AfterReading;
};

enum class ERestoreAction : std::uint8_t {
  Write,      // missing here: it comes back
  Replace,    // here with other content, and replaced (overwrite, or paths.xml of the same version)
  Identical,  // here as it is in the archive: passed over silently
  Conflict,   // here with other content, kept
  Refused,    // may not or cannot be written; Reason says why
};

struct RRestoreItem {
  std::string Entry;  // the archive's name for it
  std::string Path;   // where it goes; empty when no place could be found
  std::uint64_t Size = 0;
  bool IsLink = false;
  ERestoreAction Action = ERestoreAction::Refused;
  std::string Reason;
};

struct RRestoreSkip {
  std::string Path;  // the target, or the entry name when there is none
  std::string Reason;
};

struct RRestoreResult {
  // False when the archive cannot be read, fails its test (a request that only judges
  // runs no test), or is no Zelvar backup: nothing was written then, and Error says why.
  bool ArchiveOk = false;
  std::string Error;
  bool HasManifest = false;
  std::string ManifestClientPath;      // the client folder the backup was made from, when it says
  std::vector<RRestoreItem> Items;     // every entry but the description, as judged
  std::vector<std::string> Restored;   // written (in a dry run: would be written)
  std::vector<RRestoreSkip> Skipped;   // refused, failed or left by a stop, with the reason
  std::vector<std::string> Conflicts;  // kept because they differ
  // Where the backup's mods action had moved files that came back: removed again (in a dry
  // run: would be).
  std::vector<std::string> Undone;
  std::uint64_t BytesWritten = 0;
  bool Stopped = false;
  std::size_t DiskFullEntries = 0;  // of Skipped, those the full disk (or quota) left out

  bool DiskFull() const { return DiskFullEntries > 0; }
  // Every entry came back or was there already.
  bool Complete() const { return ArchiveOk && Skipped.empty() && Conflicts.empty() && !Stopped; }
};

// The client folder that the archive's description names; empty when the archive has no
// readable description. Reads the archive, writes nothing.
std::string BackupClientPath(const std::string& libraryPath, const std::string& archivePath);

// job shows each step as it runs (Reading, Restoring with the bytes inflated of the whole,
// Placing); its stop is asked before each entry is written and before each is put in
// place, and a stop while the archive is read leaves nothing written.
RRestoreResult RestoreBackup(const RRestoreRequest& request, TJobControl& job);

}  // namespace zelvar
