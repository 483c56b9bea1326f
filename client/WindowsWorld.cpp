/*
 * Decides whether a Windows path belongs to the game's world and, when it does not, says why. The
 * constructor turns the given folders into comparable keys, and Refusal brings the path into the
 * same form before testing it against them. The order of the tests matters, because the first one
 * that applies gives the answer.
 */
#include "client/WindowsWorld.h"

#include "platform/WindowsPathForm.h"

#include <utility>

namespace zelvar {
namespace {

// key lies in folder or is folder; both WindowsPathKey forms ("c:/" for a drive root).
bool IsAtOrBelow(const std::string& key, const std::string& folder) {
  if (key == folder) return true;
  // The slash keeps out a mere name prefix: "c:/games2" does not lie in "c:/games".
  return key.starts_with(folder.ends_with('/') ? folder : folder + "/");
}

}  // namespace

TWindowsWorld::TWindowsWorld(RWindowsWorldFacts facts) : kindOfDrive_(std::move(facts.KindOfDrive)) {
  for (const std::string& game : facts.GameFolders)
    if (IsWindowsAbsolutePath(game)) games_.push_back(WindowsPathKey(game));
  const auto add = [](std::vector<RPlace>& places, const std::string& folder, const char* reason) {
    if (IsWindowsAbsolutePath(folder)) places.push_back({WindowsPathKey(folder), reason});
  };
  add(trees_, facts.Places.Windows, "the Windows folder");
  add(trees_, facts.Places.Profiles, "the users' profiles");
  for (const std::string& folder : facts.Places.ProgramFolders) add(folders_, folder, "a shared program folder");
  for (const std::string& game : games_) add(folders_, game, "a folder of the game");
}

std::string TWindowsWorld::Refusal(const std::string& path) const {
  const std::string key = WindowsPathKey(path);
  if (IsWindowsDrivePath(key) && key.size() <= 3) return "a drive's root";  // "C:" too
  if (!IsWindowsAbsolutePath(path)) return "not an absolute path";
  // This runs before the drive is asked about, so what lies inside a game folder passes even on a
  // removable or network drive. The game folder itself goes on to the tests below.
  for (const std::string& game : games_)
    if (key != game && IsAtOrBelow(key, game)) return {};
  if (!IsWindowsDrivePath(key)) return "a network place";
  if (!kindOfDrive_) return "not on a local fixed drive";
  switch (kindOfDrive_(key.substr(0, 3))) {
    case DriveKind::LocalFixed: break;
    case DriveKind::Removable: return "on a removable drive";
    case DriveKind::Network: return "on a network drive";
    case DriveKind::Other: return "not on a local fixed drive";
  }
  for (const RPlace& tree : trees_)
    if (IsAtOrBelow(key, tree.Key)) return tree.Reason;
  for (const RPlace& folder : folders_)
    if (key == folder.Key) return folder.Reason;
  // The arguments are swapped here: with a game in "c:/games/x", the key "c:/games" is refused.
  for (const std::vector<RPlace>* places : {&trees_, &folders_})
    for (const RPlace& place : *places)
      if (IsAtOrBelow(place.Key, key)) return std::string("a folder that holds ") + place.Reason;
  return {};
}

}  // namespace zelvar
