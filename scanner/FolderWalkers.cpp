#include "scanner/FolderWalkers.h"

#include "client/PathText.h"
#include "client/Preferences.h"
#include "scanner/FileNames.h"
#include "scanner/NamePattern.h"

#include <string_view>
#include <vector>

namespace zelvar {
namespace {

bool IsGameFolderName(std::string_view name) { return name == "mods" || name == "res_mods" || name == "res"; }

// The walk shared by every walker but ScanMask. Accept(fullPath, name) decides for each
// file entry. One path buffer is extended and cut back as the walk goes down and up.
template <class Accept>
class TWalk {
 public:
  TWalk(TFilesList& files, TFilesList& folders, std::int64_t& size, const Accept& accept, bool skipGameFolders)
      : files_(files), folders_(folders), size_(size), accept_(accept), skipGameFolders_(skipGameFolders) {}

  void Run(const std::string& folder, StartLink start) {
    // An empty path names no folder; given a separator it would name the file system's root.
    if (folder.empty()) return;
    path_ = IncludeTrailingSeparator(folder);
    Walk(TDirectoryReader::Open(path_, start), 0);
  }

 private:
  // Folders this deep or deeper are read whole and closed before their subfolders are
  // walked, so a deep tree cannot run out of file descriptors, whatever the limit.
  static constexpr int kOpenLevels = 32;

  bool Full() const { return files_.IsFull() || folders_.IsFull(); }

  void Walk(TDirectoryReader dir, int depth) {
    if (!dir.IsOpen()) {
      folders_.Add(path_);
      return;
    }
    if (depth >= kOpenLevels) return WalkClosed(std::move(dir), depth);
    RDirEntry entry;
    for (;;) {
      if (Full()) return;  // the folder itself is not listed then
      if (!dir.Next(entry)) break;
      Visit(entry, depth, dir, [&] { return dir.OpenChild(entry.Name); });
    }
    folders_.Add(path_);
  }

  void WalkClosed(TDirectoryReader dir, int depth) {
    std::vector<RDirEntry> entries;
    for (RDirEntry entry; dir.Next(entry);) {
      if (entry.Kind == EntryKind::File) dir.SizeOf(entry);
      entries.push_back(std::move(entry));
    }
    dir = TDirectoryReader();
    for (RDirEntry& entry : entries) {
      if (Full()) return;
      Visit(entry, depth, dir, [&] { return TDirectoryReader::Open(path_); });
    }
    folders_.Add(path_);
  }

  // One entry of the folder at path_; openChild opens a subfolder once path_ names it.
  template <class OpenChild>
  void Visit(RDirEntry& entry, int depth, const TDirectoryReader& dir, const OpenChild& openChild) {
    const std::size_t base = path_.size();
    if (entry.Kind == EntryKind::Folder) {
      if (skipGameFolders_ && IsGameFolderName(entry.Name)) return;
      path_.append(entry.Name).push_back('/');
      Walk(openChild(), depth + 1);
    } else {
      path_.append(entry.Name);
      if (accept_(std::string_view(path_), std::string_view(entry.Name))) {
        files_.Add(path_);
        size_ += dir.SizeOf(entry);
      }
    }
    path_.resize(base);
  }

  TFilesList& files_;
  TFilesList& folders_;
  std::int64_t& size_;
  const Accept& accept_;
  const bool skipGameFolders_;
  std::string path_;
};

template <class Accept>
void Walk(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size, StartLink start,
          bool skipGameFolders, const Accept& accept) {
  TWalk<Accept>(files, folders, size, accept, skipGameFolders).Run(folder, start);
}

template <class Extensions>
void ScanByExtension(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start, const Extensions& extensions) {
  Walk(folder, files, folders, size, start, true, [&extensions](std::string_view, std::string_view name) {
    return IsExcludedExt(ExtensionOf(name), extensions);
  });
}

std::string_view RelativePath(std::string_view path, std::size_t clientPathLength) {
  return clientPathLength < path.size() ? path.substr(clientPathLength) : std::string_view();
}

}  // namespace

void ScanFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                StartLink start) {
  Walk(folder, files, folders, size, start, false, [](std::string_view, std::string_view) { return true; });
}

void ScanCacheFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     bool keepPreferences, bool keepXVMTokens) {
  Walk(folder, files, folders, size, StartLink::Refuse, false, [&](std::string_view path, std::string_view) {
    return !IsKeptCacheFile(path, keepPreferences, keepXVMTokens);
  });
}

void ScanFolderExcept(const std::string& folder, std::size_t clientPathLength, TFilesList& files,
                      std::int64_t& size, TFilesList& folders, const SExtensions& excludedExtensions,
                      TOfficialFiles& official) {
  Walk(folder, files, folders, size, StartLink::Refuse, false,
       [&](std::string_view path, std::string_view name) {
         if (IsExcludedExt(ExtensionOf(name), excludedExtensions)) return false;
         return !TakeOfficialFile(RelativePath(path, clientPathLength), official);
       });
}

void ScanMask(const std::string& mask, std::size_t clientPathLength, TFilesList& files, std::int64_t& size,
              TOfficialFiles& official, const std::function<bool(const std::string&)>& skip) {
  std::string folder = mask;
  for (char& c : folder)
    if (c == '\\') c = '/';
  const auto slash = folder.rfind('/');
  if (slash == std::string::npos) return;
  const std::string pattern = folder.substr(slash + 1);
  folder.resize(slash + 1);

  TDirectoryReader dir = TDirectoryReader::Open(folder);
  RDirEntry entry;
  std::string path = folder;
  while (!files.IsFull() && dir.Next(entry)) {
    if (entry.Kind == EntryKind::Folder || !MatchesNamePattern(entry.Name, pattern)) continue;
    path.resize(folder.size());
    path += entry.Name;
    if (TakeOfficialFile(RelativePath(path, clientPathLength), official)) continue;
    if (skip && skip(path)) continue;
    files.Add(path);
    size += dir.SizeOf(entry);
  }
}

void ScanLogFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                  StartLink start) {
  ScanByExtension(folder, files, folders, size, start, kLogExtensions);
}

void ScanImageFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                    StartLink start) {
  ScanByExtension(folder, files, folders, size, start, kImageExtensions);
}

void ScanReplayFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start) {
  ScanByExtension(folder, files, folders, size, start, std::array<std::string_view, 1>{kReplayExtension});
}

}  // namespace zelvar
