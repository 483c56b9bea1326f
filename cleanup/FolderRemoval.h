// Removing files and folder trees for the delete operation. Links are removed as links
// and never followed; protected folders are never removed; every outcome is logged so
// that the report can say what left the disk and what stayed.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cleanup/RemovalGuard.h"

namespace zelvar {

struct RRemovalLog {
  bool DryRun = false;                  // log what would go, remove nothing
  std::vector<std::string> Removed;     // files, links and folders removed (or, dry, to be removed)
  std::vector<std::string> Failed;      // could not be removed; they stay
  std::vector<std::string> Protected;   // refused by the guard
  std::unordered_set<std::string> RemovedSet;  // for the dry run's emptiness test
  // After each removal, with the count so far; called on the deleting thread.
  std::function<void(std::size_t removed)> OnRemoved;
};

class TFolderRemover {
 public:
  TFolderRemover(const TRemovalGuard& guard, RRemovalLog& log) : guard_(guard), log_(log) {}

  // Removes one file or link. A folder is not a file: it is passed over.
  void DeleteFile(const std::string& path);
  // Removes folder with everything in it, unless it equals except (letter case ignored)
  // or is protected. A folder that is a link loses only the link.
  void DeleteFolderTree(const std::string& folder, const std::string& except);
  // Removes folder and then its parents while they are empty, stopping below stop (or,
  // with no stop or a folder outside it, below the first protected folder).
  void RemoveEmptyFolders(const std::string& folder, const std::string& stop);

 private:
  bool RemoveEntry(const std::string& path, bool isFolder);
  void RemoveTree(const std::string& folder);
  bool IsEmptyNow(const std::string& folder) const;

  const TRemovalGuard& guard_;
  RRemovalLog& log_;
};

// Case-insensitive (ASCII) equality of two folder paths, trailing separators ignored.
bool SameFolderIgnoringCase(const std::string& a, const std::string& b);

}  // namespace zelvar
