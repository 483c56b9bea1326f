// The entries of a backup archive: the client's main files, then each included category
// that the scan found, with their archive paths.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cleanup/BackupSet.h"
#include "cleanup/SevenZipArchive.h"
#include "client/WOTInfo.h"
#include "scanner/ScanResult.h"

namespace zelvar {

// The Windows form of a native path as the client's Wine prefix sees it ("D:\Mods\a.swf"),
// empty when no drive reaches it.
using TWindowsPathOf = std::function<std::string(const std::string& nativePath)>;

// A file the backup leaves out on its own while the rest goes in; it then stays on the
// disk, whatever the deletion was asked.
struct RLeftOut {
  std::string Path;
  std::string Reason;
  friend bool operator==(const RLeftOut&, const RLeftOut&) = default;
};

inline constexpr const char* kReasonBackslashName =
    "a backslash in its name, which a ZIP archive reads as a folder separator";

// Collects entries in order; the same file named twice (say as an external mod inside
// res_mods) is added once, so plain extraction never asks to overwrite. Two different
// files that would share one entry name fail the collection: extraction would keep only
// one of them. One path, the archive being written, is never added. A path with a
// backslash (a legal name character here) is left out on its own: every unzip would
// extract it under another name.
class TBackupItemList {
 public:
  explicit TBackupItemList(std::string excludedSource) : excluded_(std::move(excludedSource)) {}
  void Add(const std::string& source, std::string archivePath);
  // A file that goes into no entry, with the reason.
  void LeaveOut(const std::string& source, std::string reason);
  std::vector<RArchiveItem>& Items() { return items_; }
  std::vector<RLeftOut>& LeftOut() { return leftOut_; }
  // The first collision, or empty.
  const std::string& Error() const { return error_; }

 private:
  std::string excluded_;
  std::unordered_map<std::string, std::string> sourceOf_;  // archive path -> source
  std::vector<RArchiveItem> items_;
  std::vector<RLeftOut> leftOut_;
  std::string error_;
};

// An entry name every unzip shows: a part of the path that is not UTF-8 (a name from a
// code page 1251 archive unpacked on Linux) is read as code page 1251, byte for byte, so
// distinct names stay distinct.
std::string ReadableArchivePath(const std::string& archivePath);

// The archive folder of the game cache: "Wargaming.net/WorldOfTanks/", or
// "Lesta/MirTankov/" for the cache of Lesta's client.
std::string CacheArchiveFolder(const std::string& cacheFolder);

struct RBackupItems {
  std::vector<RArchiveItem> Items;
  std::vector<RLeftOut> LeftOut;  // files left out on their own
  std::string Error;              // a file or folder that exists but cannot be read; Items is then empty
};

// The categories the collection takes from their file lists rather than by walking their
// folders; the others' folders are walked whether or not the deletion takes them whole.
TCategorySet BackupListedCategories(const TCategorySet& wholeFolders);

// Files that do not exist are passed over; one that exists but cannot be examined fails
// the whole collection. wholeFolders names the categories that the deletion removes after
// the backup as whole folders (RemovedAsFolders): the archive must hold every file they
// lose. excludedSource is the archive's own path.
// folders are further whole folders of the client (stale version folders), files further
// single files of it (what a mods action moves), each under its path below the client; one
// outside the client fails the collection. Without mainFiles the client's main files stay
// out (a mods action changes none of them).
RBackupItems CollectBackupItems(const RMods& mods, const RWOTInfo& client, const TBackupSet& include,
                                const TCategorySet& wholeFolders, const TWindowsPathOf& windowsPathOf,
                                const std::string& excludedSource, const std::vector<std::string>& folders = {},
                                const std::vector<std::string>& files = {}, bool mainFiles = true);

}  // namespace zelvar
