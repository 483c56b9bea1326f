#include "scanner/FolderWalkers.h"

#include "client/PathText.h"
#include "client/Preferences.h"
#include "scanner/FileNames.h"
#include "scanner/NamePattern.h"

#include <array>
#include <string_view>
#include <vector>

namespace zelvar {
namespace {

bool IsGameFolderName(std::string_view name) { return name == "mods" || name == "res_mods" || name == "res"; }

// Where one walk puts what it accepts. A walk may fill several at once (each with its own
// cap): each is filled exactly as a walk of its own would fill it.
struct ROutput {
  TFilesList* Files;
  TFilesList* Folders;
  std::int64_t* Size;
  TReadErrors* ReadErrors = nullptr;
  bool Done = false;  // full: it takes nothing more, as its own walk would have ended here
};

std::function<void(const std::string&)>& FolderOpenObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

// The walk shared by every walker but ScanMask. Accept(fullPath, name) gives, for each file
// entry, the outputs that take it as a bit set. One path buffer is extended and cut back as
// the walk goes down and up.
template <class Accept, std::size_t N>
class TWalk {
 public:
  TWalk(const std::array<ROutput, N>& outputs, const Accept& accept, bool skipGameFolders)
      : outputs_(outputs), accept_(accept), skipGameFolders_(skipGameFolders) {}

  void Run(const std::string& folder, StartLink start) {
    // An empty path names no folder; given a separator it would name the file system's root.
    if (folder.empty()) return;
    path_ = IncludeTrailingSeparator(folder);
    Observe();
    Walk(TDirectoryReader::Open(path_, start), 0);
  }

 private:
  // Folders this deep or deeper are read whole and closed before their subfolders are
  // walked, so a deep tree cannot run out of file descriptors, whatever the limit.
  static constexpr int kOpenLevels = 32;

  void Observe() const {
    if (FolderOpenObserver()) FolderOpenObserver()(path_);
  }

  // True when every output is full.
  bool Full() {
    bool all = true;
    for (ROutput& out : outputs_) {
      out.Done = out.Done || out.Files->IsFull() || out.Folders->IsFull();
      all = all && out.Done;
    }
    return all;
  }

  void AddFolder() {
    for (ROutput& out : outputs_)
      if (!out.Done) out.Folders->Add(path_);
  }

  void NoteReadError(const TDirectoryReader& dir) {
    if (!dir.ReadError()) return;
    for (ROutput& out : outputs_)
      if (!out.Done && out.ReadErrors != nullptr) out.ReadErrors->push_back({path_, dir.ReadError().message()});
  }

  void Walk(TDirectoryReader dir, int depth) {
    if (!dir.IsOpen()) {
      NoteReadError(dir);
      AddFolder();
      return;
    }
    if (depth >= kOpenLevels) return WalkClosed(std::move(dir), depth);
    RDirEntry entry;
    for (;;) {
      if (Full()) return;  // the folder itself is not listed then
      if (!dir.Next(entry)) break;
      Visit(entry, depth, dir, [&] { return dir.OpenChild(entry.Name); });
    }
    NoteReadError(dir);
    AddFolder();
  }

  void WalkClosed(TDirectoryReader dir, int depth) {
    std::vector<RDirEntry> entries;
    for (RDirEntry entry; dir.Next(entry);) {
      if (entry.Kind == EntryKind::File) dir.SizeOf(entry);
      entries.push_back(std::move(entry));
    }
    NoteReadError(dir);
    dir = TDirectoryReader();
    for (RDirEntry& entry : entries) {
      if (Full()) return;
      Visit(entry, depth, dir, [&] { return TDirectoryReader::Open(path_); });
    }
    AddFolder();
  }

  // One entry of the folder at path_; openChild opens a subfolder once path_ names it.
  template <class OpenChild>
  void Visit(RDirEntry& entry, int depth, const TDirectoryReader& dir, const OpenChild& openChild) {
    const std::size_t base = path_.size();
    if (entry.Kind == EntryKind::Folder) {
      if (skipGameFolders_ && IsGameFolderName(entry.Name)) return;
      path_.append(entry.Name).push_back('/');
      Observe();
      Walk(openChild(), depth + 1);
    } else {
      path_.append(entry.Name);
      const unsigned taken = accept_(std::string_view(path_), std::string_view(entry.Name));
      for (std::size_t i = 0; i < N; ++i) {
        ROutput& out = outputs_[i];
        if (out.Done || (taken & (1u << i)) == 0) continue;
        out.Files->Add(path_);
        *out.Size += dir.SizeOf(entry);
      }
    }
    path_.resize(base);
  }

  std::array<ROutput, N> outputs_;
  const Accept& accept_;
  const bool skipGameFolders_;
  std::string path_;
};

template <class Accept>
void Walk(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size, StartLink start,
          TReadErrors* readErrors, bool skipGameFolders, const Accept& accept) {
  auto one = [&accept](std::string_view path, std::string_view name) { return accept(path, name) ? 1u : 0u; };
  TWalk<decltype(one), 1>({ROutput{&files, &folders, &size, readErrors}}, one, skipGameFolders).Run(folder, start);
}

template <class Extensions>
void ScanByExtension(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start, TReadErrors* readErrors, const Extensions& extensions) {
  Walk(folder, files, folders, size, start, readErrors, true, [&extensions](std::string_view, std::string_view name) {
    return IsExcludedExt(ExtensionOf(name), extensions);
  });
}

std::string_view RelativePath(std::string_view path, std::size_t clientPathLength) {
  return clientPathLength < path.size() ? path.substr(clientPathLength) : std::string_view();
}

}  // namespace

void ScanFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                StartLink start, TReadErrors* readErrors) {
  Walk(folder, files, folders, size, start, readErrors, false, [](std::string_view, std::string_view) { return true; });
}

void ScanCacheFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     bool keepPreferences, bool keepXVMTokens, TReadErrors* readErrors) {
  Walk(folder, files, folders, size, StartLink::Refuse, readErrors, false, [&](std::string_view path, std::string_view) {
    return !IsKeptCacheFile(path, keepPreferences, keepXVMTokens);
  });
}

void ScanFolderExcept(const std::string& folder, std::size_t clientPathLength, TFilesList& files,
                      std::int64_t& size, TFilesList& folders, const SExtensions& excludedExtensions,
                      TOfficialFiles& official, TReadErrors* readErrors) {
  Walk(folder, files, folders, size, StartLink::Refuse, readErrors, false,
       [&](std::string_view path, std::string_view name) {
         if (IsExcludedExt(ExtensionOf(name), excludedExtensions)) return false;
         return !TakeOfficialFile(RelativePath(path, clientPathLength), official);
       });
}

void ScanMask(const std::string& mask, std::size_t clientPathLength, TFilesList& files, std::int64_t& size,
              TOfficialFiles& official, const std::function<bool(const std::string&)>& skip,
              TReadErrors* readErrors) {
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
  if (readErrors != nullptr && dir.ReadError()) readErrors->push_back({folder, dir.ReadError().message()});
}

void ScanLogFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                  StartLink start, TReadErrors* readErrors) {
  ScanByExtension(folder, files, folders, size, start, readErrors, kLogExtensions);
}

void ScanImageFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                    StartLink start, TReadErrors* readErrors) {
  ScanByExtension(folder, files, folders, size, start, readErrors, kImageExtensions);
}

void ScanReplayFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start, TReadErrors* readErrors) {
  ScanByExtension(folder, files, folders, size, start, readErrors, std::array<std::string_view, 1>{kReplayExtension});
}

void ScanLogAndReplayFiles(const std::string& folder, RList& logs, RList& replays, StartLink start) {
  const std::array<std::string_view, 1> replay{kReplayExtension};
  auto accept = [&replay](std::string_view, std::string_view name) {
    const std::string_view ext = ExtensionOf(name);
    return (IsExcludedExt(ext, kLogExtensions) ? 1u : 0u) | (IsExcludedExt(ext, replay) ? 2u : 0u);
  };
  TWalk<decltype(accept), 2>({ROutput{&logs.Files, &logs.Folders, &logs.Size, &logs.ReadErrors},
                              ROutput{&replays.Files, &replays.Folders, &replays.Size, &replays.ReadErrors}},
                             accept, true)
      .Run(folder, start);
}

void SetFolderOpenObserver(std::function<void(const std::string&)> observer) {
  FolderOpenObserver() = std::move(observer);
}

}  // namespace zelvar
