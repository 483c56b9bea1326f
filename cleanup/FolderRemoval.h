// Removing files and folder trees for the delete operation. Every entry is reached from a
// root of the guard through opened folders, never through a link, and each folder opened
// must be the one its listing saw; links are removed as links; protected folders and kept
// files are never removed; every outcome is logged so that the report can say what left
// the disk, what stayed and why.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cleanup/RemovalGuard.h"
#include "core/FilesList.h"
#include "core/JobControl.h"
#include "platform/TreeRemoval.h"

namespace zelvar {

// Why an entry stayed.
inline constexpr const char* kReasonChanged = "changed since the scan";
inline constexpr const char* kReasonNotInBackup = "not in the tested backup archive";
inline constexpr const char* kReasonChangedSinceBackup = "changed since the backup";
inline constexpr const char* kReasonProtected = "protected folder";
inline constexpr const char* kReasonKeptFile = "kept file";
inline constexpr const char* kReasonOutside = "outside the game's folders";
inline constexpr const char* kReasonLoadedVersionFolder = "holds a version folder the game loads";

struct RRemovalIssue {
  std::string Path;
  std::string Reason;
  friend bool operator==(const RRemovalIssue&, const RRemovalIssue&) = default;
};

// What the tested archive says of a file or link about to be removed.
struct RArchiveWord {
  enum class Verdict : std::uint8_t {
    Go,        // not the archive's business (a category not archived, a dry run)
    GoIfSame,  // the archive holds it as Identity: it goes only while it is still that
    Keep,      // the archive lacks it: refused, with Reason (kReasonNotInBackup when empty)
    Changed,   // the archive holds a copy that is not the file as it is: it stays, failed
  };
  Verdict Says = Verdict::Go;
  RFileIdentity Identity;
  std::string Reason;
};

struct RRemovalLog {
  bool DryRun = false;                         // log what would go, remove nothing
  std::vector<std::string> Removed;            // files, links and folders removed (or, dry, to be removed)
  std::vector<RRemovalIssue> Failed;           // could not be removed; they stay
  std::vector<RRemovalIssue> Refused;          // not to be removed: protected, kept, outside, not backed up
  bool Stopped = false;                        // the job's stop ended the removal between two entries
  std::unordered_set<std::string> RemovedSet;  // for the dry run's emptiness test
  std::uint64_t RemovedBytes = 0;              // of the regular files removed, as they were when they went

  std::size_t RemovedFolders = 0;                                               // of Removed, the folders
  std::size_t RemovedFiles() const { return Removed.size() - RemovedFolders; }  // and links
  // Asked before each entry whether to stop, told the files and links removed so far
  // (Done); used on the deleting thread only.
  TJobControl* Job = nullptr;
  // When set, asked of each file and link: what the archive lacks is refused, what differs
  // from the archive's copy fails (kReasonChangedSinceBackup); a folder then goes only
  // when it is empty after its files.
  std::function<RArchiveWord(const std::string& nativePath)> Archived;
  // A test seam: after a folder's entries are listed, before any of them is removed.
  std::function<void(const std::string& folder)> AfterListing;
};

class TFolderRemover {
 public:
  TFolderRemover(const TRemovalGuard& guard, RRemovalLog& log) : guard_(guard), log_(log) {}

  // Removes one file or link. A folder is not a file: it is passed over.
  void DeleteFile(const std::string& path);
  // DeleteFile for each listed file that keep (when set) does not keep. The files of one
  // folder, listed one after another, are removed through that folder opened once.
  void DeleteFiles(const TFilesList& files, const std::function<bool(const std::string&)>& keep);
  // Removes folder with everything in it, unless it equals except (letter case ignored)
  // or is protected. A folder that is a link loses only the link. listedFiles: how many
  // files the scan found in it; a tree of many is removed on several threads, a subtree
  // each, and its log reads as one thread would have written it.
  void DeleteFolderTree(const std::string& folder, const std::string& except, std::int64_t listedFiles = 0);
  // Removes folder and then its parents while they are empty, stopping below stop (or,
  // with no stop or a folder outside it, below the first protected folder).
  void RemoveEmptyFolders(const std::string& folder, const std::string& stop);

 private:
  // The folder the last file was removed from, open for the next ones in it.
  struct RFileFolder {
    std::string Folder;  // the written folder, in normal form
    std::string Real;    // its real path (RealFolder)
    RWorldReach Reach;   // of the file that opened it
    TRemovalFolder Opened;
  };

  struct RShared;       // what the threads of one removal share
  class TThreadedTree;  // FolderRemovalThreads.cpp
  friend class TThreadedTree;

  static std::string ChildPath(const std::string& folder, const std::string& name);
  bool Stopping();
  // RemoveTree on several threads; tree is closed when it returns.
  bool RemoveTreeOnThreads(TRemovalFolder& tree, const std::string& path);
  // The opened folder that holds path, reached from its root; quiet: no log entry when it
  // cannot be reached.
  TRemovalFolder OpenParent(const std::string& path, bool quiet);
  TRemovalFolder OpenReached(const RWorldReach& reach, const std::string& path, bool quiet);
  void DeleteFileIn(RFileFolder& at, const std::string& path);
  bool Inspected(const TRemovalFolder& parent, const std::string& name, const std::string& path, RRemovalEntry& entry);
  bool RemoveLeaf(const TRemovalFolder& parent, const std::string& name, const std::string& path);
  bool RemoveTree(const TRemovalFolder& folder, const std::string& path);
  bool RemoveEmptyFolder(const TRemovalFolder& parent, const std::string& name, const std::string& path);
  bool IsEmptyNow(const std::string& folder) const;
  void Removed(const std::string& path, bool folder = false);
  void Fail(const std::string& path, std::string reason);
  void Refuse(const std::string& path, std::string reason);

  const TRemovalGuard& guard_;
  RRemovalLog& log_;
  bool guardSubfolders_ = true;  // a protected folder may lie inside the tree being removed
  RShared* shared_ = nullptr;    // set while a tree is removed on several threads
};

// Case-insensitive (ASCII) equality of two folder paths, trailing separators ignored.
bool SameFolderIgnoringCase(const std::string& a, const std::string& b);

}  // namespace zelvar
