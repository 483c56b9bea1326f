/*
 * Decides whether a path may be walked or listed, by comparing resolved paths as text. The
 * constructor resolves the client, home, drive and game folders once; each query resolves its
 * argument the same way first, because two spellings of one folder would otherwise differ. The
 * lists searched by binary search are sorted in the constructor and only read afterwards.
 */
#include "scanner/ProtectedFolders.h"

#include "client/PathText.h"
#include "core/FolderPath.h"
#include "core/WinePrefixFolders.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <algorithm>
#include <utility>

namespace zelvar {
namespace {

void AddWithAncestors(const std::string& resolved, std::vector<std::string>& into) {
  const std::vector<std::string> folders = FolderAndItsParents(resolved);
  into.insert(into.end(), folders.begin(), folders.end());
}

// Drive entries are usually links, so what is stored is the folder a drive leads to: c: linked to
// ../drive_c adds the drive_c folder.
void AddDriveRoots(const std::string& winePrefix, std::vector<std::string>& into) {
  if (winePrefix.empty()) return;
  const std::string devices = IncludeTrailingSeparator(winePrefix) + "dosdevices/";
  TDirectoryReader dir = TDirectoryReader::Open(devices);
  RDirEntry entry;
  while (dir.Next(entry)) {
    // "c:" is a drive; "c::" names a device, not a folder.
    if (entry.Name.size() == 2 && entry.Name[1] == ':') into.push_back(ResolvedPath(devices + entry.Name));
  }
}

}  // namespace

std::string ResolvedPath(const std::string& path) {
  return ComparablePathForm(WeaklyRealPath(ComparablePathForm(path)));
}

std::string ResolvedEntry(const std::string& path) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  const auto slash = trimmed.rfind('/');
  if (slash == std::string::npos || trimmed == "/") return ResolvedPath(trimmed);
  const std::string name = trimmed.substr(slash + 1);
  // These names stand for a folder elsewhere, so kept as a last component they would give text
  // that matches nothing stored.
  if (name == "." || name == ".." || name.empty()) return ResolvedPath(trimmed);
  // The slash stays in the substring so that an entry of the root, such as /a, has the folder /
  // and not an empty path.
  const std::string folder = ResolvedPath(trimmed.substr(0, slash + 1));
  return folder + (folder == "/" ? "" : "/") + name;
}

TProtectedFolders::TProtectedFolders(const std::string& clientPath, const std::string& homeDir,
                                     const std::string& winePrefix, const std::vector<std::string>& mainFiles,
                                     const std::vector<std::string>& gameFolders)
    : client_(ResolvedPath(clientPath)), prefix_(winePrefix.empty() ? std::string() : ResolvedPath(winePrefix)) {
  for (const std::string& file : mainFiles) mainFiles_.push_back(ResolvedEntry(file));
  std::sort(mainFiles_.begin(), mainFiles_.end());
  for (const std::string& folder : gameFolders) gameFolders_.push_back(ResolvedPath(folder));
  AddWithAncestors(client_, protected_);
  if (!homeDir.empty()) AddWithAncestors(ResolvedPath(homeDir), protected_);
  AddDriveRoots(winePrefix, protected_);
  std::sort(protected_.begin(), protected_.end());
  // unique drops only neighbours, hence the sort first; the chains of client and home share at
  // least /.
  protected_.erase(std::unique(protected_.begin(), protected_.end()), protected_.end());
}

bool TProtectedFolders::IsProtected(const std::string& folder) const {
  const std::string resolved = ResolvedPath(folder);
  return std::binary_search(protected_.begin(), protected_.end(), resolved) || IsMountPoint(resolved) ||
         IsWinePrefixSystemFolder(resolved, prefix_) || IsResolvedInGameFolder(resolved);
}

bool TProtectedFolders::IsClientMainFile(const std::string& path) const {
  return std::binary_search(mainFiles_.begin(), mainFiles_.end(), ResolvedEntry(path));
}

bool TProtectedFolders::IsInGameFolder(const std::string& path) const {
  return IsResolvedInGameFolder(ResolvedPath(path));
}

bool TProtectedFolders::IsResolvedInGameFolder(const std::string& resolved) const {
  // The character after the match must be a slash: with the folder /c/res, /c/res/a is inside but
  // /c/res_mods is not, though its text starts the same.
  for (const std::string& folder : gameFolders_)
    if (resolved == folder || (resolved.size() > folder.size() && resolved.compare(0, folder.size(), folder) == 0 &&
                               resolved[folder.size()] == '/'))
      return true;
  return false;
}

bool TProtectedFolders::IsInsideClient(const std::string& path, bool allowClientItself) const {
  const std::string trimmed = WithoutTrailingSeparators(path);
  const auto slash = trimmed.rfind('/');
  if (slash == std::string::npos) return false;
  // The last component is not resolved: a link there is the entry itself, not a way out.
  const std::string name = trimmed.substr(slash + 1);
  // Appended as text, .. would pass for a child of the folder it leaves.
  if (name == "..") return false;
  std::string resolved = ResolvedPath(trimmed.substr(0, slash + 1));
  if (name != "." && !name.empty()) resolved += (resolved == "/" ? "" : "/") + name;
  if (resolved == client_) return allowClientItself;
  // The added slash keeps /games/wot2 out of /games/wot; a client at / already ends in one.
  const std::string prefix = client_ == "/" ? "/" : client_ + "/";
  return resolved.size() > prefix.size() && resolved.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace zelvar
