// What a deletion may reach and what it may never remove. It reaches only into the game's
// world (client/GameWorld.h). Never removed, whatever a scan or paths.xml says: filesystem roots, the
// home folder, the client folder, the roaming application data folder, the Wine prefix
// and its drive, every folder above them, the folders the prefix needs for itself; and
// single files: the client's main files and the backup just written.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/GameWorld.h"

namespace zelvar {

struct RRemovalBounds {
  // Removal reaches nothing outside it.
  TGameWorld World;
  // Each protected together with all of its parents.
  std::vector<std::string> KeepFolders;
  // Each protected itself.
  std::vector<std::string> KeepFiles;
  // May be empty; protects its own system folders.
  std::string WinePrefix;
};

class TRemovalGuard {
 public:
  explicit TRemovalGuard(const RRemovalBounds& bounds);

  // True when folder is one of the protected folders (compared as written and, when it
  // exists, as the real folder it names).
  bool IsProtected(const std::string& folder) const;
  // True when folder holds a protected folder at any depth (as written or as its real folder).
  bool HoldsProtectedBelow(const std::string& folder) const;
  // True when path (its folder's links resolved, the entry itself not), whose last
  // component is name, is a kept file.
  bool IsProtectedFile(const std::string& path, const std::string& name) const;
  // Where path is reached from; nullopt when it lies outside the game's world.
  std::optional<RWorldReach> ReachOf(const std::string& path) const { return world_.ReachOf(path); }
  // The same with the real path of path's folder resolved by the caller (TGameWorld::ReachOfEntryIn).
  std::optional<RWorldReach> ReachOfEntryIn(const std::string& realFolder, const std::string& path) const {
    return world_.ReachOfEntryIn(realFolder, path);
  }
  // The refusal of a path outside the world: kReasonOutside, with the world's own reason
  // where it has one ("outside the game's folders: the Windows folder").
  std::string OutsideReason(const std::string& path) const;

 private:
  void Protect(const std::string& folder);
  std::unordered_set<std::string> protected_;
  std::unordered_set<std::string> files_;
  std::unordered_set<std::string> fileNames_;  // a cheap first test: most entries differ by name
  std::string prefix_;                         // real folder of the Wine prefix, or empty
  TGameWorld world_;
};

}  // namespace zelvar
