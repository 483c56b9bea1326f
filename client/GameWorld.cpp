/*
 * Decides whether a path belongs to the places a deletion may reach, and from which root. Paths
 * are first brought to one normal text form, then the links in the containing folder are resolved
 * while the entry keeps its own name. The result is compared with the roots component by
 * component, deepest root first. Where Windows drives are in use, a path under no root is put to
 * the TWindowsWorld rules. GameWorldOf gathers the roots from a client record.
 */
#include "client/GameWorld.h"

#include "core/AsciiCase.h"
#include "core/FolderPath.h"
#include "platform/Drives.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/WinePrefix.h"

#include <algorithm>
#include <string_view>

namespace zelvar {

namespace {

// Both arguments must already be in normal form, as the comparison is by text. An empty list means
// the folder itself, nullopt a path outside it: "/g/a/b" below "/g" gives "a" and "b".
std::optional<std::vector<std::string>> ComponentsBelow(const std::string& path, const std::string& folder) {
  if (path == folder) return std::vector<std::string>{};
  // The closing slash keeps "/games" from passing as something below "/g"; the root "/" already
  // has it.
  const std::string base = folder.ends_with('/') ? folder : folder + "/";
  if (!path.starts_with(base)) return std::nullopt;
  std::vector<std::string> parts;
  std::string_view rest = std::string_view(path).substr(base.size());
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    parts.emplace_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return parts;
}

// Letter case is ignored, as a prefix may hold "Users" as well as "users".
bool IsDriveSystemFolder(const std::string& first) {
  const std::string lower = LowerAscii(first);
  return lower == "users" || lower == "windows";
}

}  // namespace

bool IsInFolder(const std::string& path, const std::string& folder) {
  return !path.empty() && !folder.empty() &&
         ComponentsBelow(LexicallyNormal(path), LexicallyNormal(folder)).has_value();
}

// A failed lookup is not an error here: the reason in ec is dropped and callers see empty text.
std::string RealFolder(const std::string& folder) {
  std::error_code ec;
  const std::optional<std::string> real = RealPath(ComparablePathForm(folder), ec);
  return real ? ComparablePathForm(*real) : std::string();
}

namespace {

// The real path of an entry (in normal form) whose folder's real path is known.
std::string EntryIn(const std::string& realFolder, const std::string& normal) {
  if (realFolder.empty()) return normal;
  // For the root the slash comes from the join alone, so the result is "/name" and not "//name".
  return (realFolder == "/" ? std::string() : realFolder) + "/" + FileNameOf(normal);
}

}  // namespace

std::string RealEntry(const std::string& path) {
  std::string normal = LexicallyNormal(path);
  if (normal == "/") return normal;
  return EntryIn(RealFolder(ContainingFolder(normal)), normal);
}

std::string LexicallyNormal(const std::string& path) {
  return ComparablePathForm(WithoutTrailingSeparators(AbsolutePath(ComparablePathForm(path))));
}

// Each folder is stored as written and, where links make it differ, as its real path too, so a
// path in either form finds its root.
TGameWorld::TGameWorld(const std::vector<std::string>& roots, const std::vector<std::string>& prefixDrives) {
  auto add = [this](const std::string& folder, bool drive) {
    if (folder.empty()) return;
    roots_.push_back({LexicallyNormal(folder), drive});
    if (std::string real = RealFolder(folder); !real.empty() && real != roots_.back().Path)
      roots_.push_back({std::move(real), drive});
  };
  for (const auto& root : roots) add(root, false);
  // Drives are added after the roots, and the stable sort keeps that order for equal lengths. A
  // folder given as both root and drive is therefore met first as a root, reached whole.
  for (const auto& drive : prefixDrives) add(drive, true);
  // The deepest first: the cache folder below drive_c/users is reached as itself.
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const RRoot& a, const RRoot& b) { return a.Path.size() > b.Path.size(); });
}

TGameWorld TGameWorld::WithWindowsDrives(const std::vector<std::string>& roots,
                                         std::shared_ptr<const TWindowsWorld> windows) {
  TGameWorld world(roots, {});
  world.windows_ = std::move(windows);
  return world;
}

// The path must be normal, with its folder's links already resolved. On a Windows drive
// "C:/Games/x" splits into the root "C:/" and the components "Games" and "x"; the bare "C:/",
// three characters long, is not reached this way.
std::optional<RWorldReach> TGameWorld::ReachOfNormal(const std::string& normal) const {
  for (const RRoot& root : roots_) {
    std::optional<std::vector<std::string>> parts = ComponentsBelow(normal, root.Path);
    if (!parts) continue;
    // This refuses at once instead of trying shallower roots. A cache folder below users/ is not
    // lost, since its own longer root was matched earlier in the loop.
    if (root.Drive && !parts->empty() && IsDriveSystemFolder(parts->front())) return std::nullopt;
    return RWorldReach{root.Path, std::move(*parts)};
  }
  // A Windows drive is reached from its root, so no link on the way is followed.
  if (windows_ && windows_->Refusal(normal).empty() && IsWindowsDrivePath(normal) && normal.size() > 3)
    return RWorldReach{normal.substr(0, 3), *ComponentsBelow(normal, normal.substr(0, 3))};
  return std::nullopt;
}

std::string TGameWorld::WhyOutside(const std::string& path) const {
  if (!windows_ || path.empty() || Holds(path)) return {};
  // The refusal is asked for the resolved entry, the same form ReachOf judges.
  return windows_->Refusal(RealEntry(LexicallyNormal(path)));
}

std::optional<RWorldReach> TGameWorld::ReachOf(const std::string& path) const {
  if (path.empty()) return std::nullopt;
  const std::string normal = LexicallyNormal(path);
  if (normal == "/") return std::nullopt;
  // A path written through a link (dosdevices/c:, a linked folder) is judged, and reached,
  // by where its folder really is; the entry itself is kept, a link there is itself.
  return ReachOfNormal(EntryIn(RealFolder(ContainingFolder(normal)), normal));
}

// realFolder must belong to path's own containing folder, because only the last name is taken from
// path: "/data/x" with "/g/link/a.txt" is judged as "/data/x/a.txt". An empty realFolder leaves
// the path as written.
std::optional<RWorldReach> TGameWorld::ReachOfEntryIn(const std::string& realFolder, const std::string& path) const {
  if (path.empty()) return std::nullopt;
  const std::string normal = LexicallyNormal(path);
  if (normal == "/") return std::nullopt;
  return ReachOfNormal(EntryIn(realFolder, normal));
}

TGameWorld GameWorldOf(const RWOTInfo& client) {
  std::vector<std::string> roots = {client.ClientPath};
  if (!client.PreferencesXML.empty()) roots.push_back(ContainingFolder(client.PreferencesXML));
  // Without drive letters the world is the roots and the drives inside the Wine prefix.
  if (!HasDriveLetters()) return TGameWorld(roots, DrivesInsidePrefix(client.WinePrefix));
  RWindowsWorldFacts facts{KindOfDrive, SystemPlaces(), {}};
  // Empty roots are dropped here because the constructor's own check covers only its root list,
  // not these facts.
  for (const std::string& root : roots)
    if (!root.empty()) facts.GameFolders.push_back(root);
  return TGameWorld::WithWindowsDrives(roots, std::make_shared<const TWindowsWorld>(std::move(facts)));
}

}  // namespace zelvar
