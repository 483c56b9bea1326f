// The game's world on this machine: the places a deletion may reach. The client folder,
// the game's cache folder and the drives of the client's own Wine prefix; on a prefix
// drive the profile folders (users/) and the Windows folder are not part of it, the cache
// folder below them is. A drive mapped outside the prefix (Z: is "/"), the Linux home
// and any other absolute path lie outside. On Windows the local fixed drives are part of
// it but for their protected places (client/WindowsWorld.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/WOTInfo.h"
#include "client/WindowsWorld.h"

namespace zelvar {

// Where a path is reached from: one of the world's folders and the components below it.
struct RWorldReach {
  std::string Root;                     // absolute, no trailing separator
  std::vector<std::string> Components;  // below Root; empty when the path is Root itself
};

class TGameWorld {
 public:
  TGameWorld() = default;  // holds nothing
  // roots: reached whole; prefixDrives: reached but for their users/ and windows/.
  TGameWorld(const std::vector<std::string>& roots, const std::vector<std::string>& prefixDrives);
  // On Windows: the roots, then the drives as windows allows them.
  static TGameWorld WithWindowsDrives(const std::vector<std::string>& roots,
                                      std::shared_ptr<const TWindowsWorld> windows);

  // The deepest world folder that holds path ("." and ".." folded first, as written and
  // as its folders' real path); nullopt when the path lies outside the world.
  std::optional<RWorldReach> ReachOf(const std::string& path) const;
  // The same for an entry whose folder's real path (RealFolder of its containing folder,
  // empty when it is not there) the caller resolved already: the many entries of one
  // folder resolve its links once.
  std::optional<RWorldReach> ReachOfEntryIn(const std::string& realFolder, const std::string& path) const;
  bool Holds(const std::string& path) const { return ReachOf(path).has_value(); }
  // Why the path lies outside, where the world can tell more than that it does; empty
  // otherwise.
  std::string WhyOutside(const std::string& path) const;

 private:
  struct RRoot {
    std::string Path;  // normal form, no trailing separator
    bool Drive = false;
  };
  std::optional<RWorldReach> ReachOfNormal(const std::string& normal) const;
  std::vector<RRoot> roots_;  // as written and as real folders, deepest first
  std::shared_ptr<const TWindowsWorld> windows_;
};

// The world of a located client: its folder, the folder of its preferences.xml (the
// game's cache folder), and the drives inside its Wine prefix.
TGameWorld GameWorldOf(const RWOTInfo& client);

// An absolute path with "." and ".." folded by the text, no trailing separator ("/" for
// the root); nothing on the disk is asked.
std::string LexicallyNormal(const std::string& path);
// True when path is folder or lies below it, both taken as LexicallyNormal gives them.
bool IsInFolder(const std::string& path, const std::string& folder);
// The real folder behind a path, links along the way resolved; empty when it is not there.
std::string RealFolder(const std::string& folder);
// The real path of an entry: its folder resolved, its own name kept (a link is itself);
// the lexical form when its folder is not there.
std::string RealEntry(const std::string& path);

}  // namespace zelvar
