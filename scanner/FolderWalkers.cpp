#include "scanner/FolderWalkers.h"

#include "client/PathText.h"
#include "client/Preferences.h"
#include "platform/Processors.h"
#include "platform/TemporaryName.h"
#include "scanner/FileNames.h"
#include "scanner/NamePattern.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace zelvar {
namespace {

// More threads than this gain nothing on one disk and cost their start.
constexpr unsigned kMaxWalkThreads = 8;

bool IsGameFolderName(std::string_view name) { return name == "mods" || name == "res_mods" || name == "res"; }

// A file an atomic write of Zelvar's is making (or a killed run left): never a mod of the
// client's, and the sweep removes the stale ones.
bool IsOwnTemporary(const RDirEntry& entry) { return entry.Kind == EntryKind::File && IsTemporaryName(entry.Name); }

// Where one walk puts what it accepts. A walk may fill several at once: each is filled
// exactly as a walk of its own would fill it. A capped list only counts what it cannot
// hold, so the walk never stops early and the sizes count every file.
struct ROutput {
  TFilesList* Files;
  TFilesList* Folders;
  std::int64_t* Size;
  TReadErrors* ReadErrors = nullptr;
};

std::function<void(const std::string&)>& FolderOpenObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

// The observer is called from the threads of a parallel walk too.
void ObserveOpen(const std::string& folder) {
  if (!FolderOpenObserver()) return;
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  FolderOpenObserver()(folder);
}

// Threads for one walk: the cores this process may run on, up to a few; one core walks
// without splitting.
std::atomic<unsigned> gWalkThreads{0};  // 0: from the machine

bool Stopped(TWalkStop stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

unsigned WalkThreads() {
  const unsigned chosen = gWalkThreads.load(std::memory_order_relaxed);
  return chosen > 0 ? chosen : std::clamp(UsableProcessors(), 1u, kMaxWalkThreads);
}

// The walk shared by every walker but ScanMask. Accept(fullPath, name) gives, for each file
// entry, the outputs that take it as a bit set. One path buffer is extended and cut back as
// the walk goes down and up.
template <class Accept, std::size_t N>
class TWalk {
 public:
  TWalk(const std::array<ROutput, N>& outputs, const Accept& accept, bool skipGameFolders, TWalkStop stop)
      : outputs_(outputs), accept_(accept), skipGameFolders_(skipGameFolders), stop_(stop) {}

  void Run(const std::string& folder, StartLink start) {
    // An empty path names no folder; given a separator it would name the file system's root.
    if (folder.empty()) return;
    path_ = IncludeTrailingSeparator(folder);
    Observe();
    Walk(TDirectoryReader::Open(path_, start), 0);
  }

  // Walks a folder opened already, at its depth below the walk's start: as Run would have
  // walked it there.
  void RunFrom(const std::string& folder, TDirectoryReader dir, int depth) {
    path_ = folder;
    Walk(std::move(dir), depth);
  }

 private:
  // Folders this deep or deeper are read whole and closed before their subfolders are
  // walked, so a deep tree cannot run out of file descriptors, whatever the limit.
  static constexpr int kOpenLevels = 32;

  void Observe() const { ObserveOpen(path_); }

  void AddFolder() {
    for (ROutput& out : outputs_) out.Folders->Add(path_);
  }

  void NoteReadError(const TDirectoryReader& dir) {
    if (!dir.ReadError()) return;
    for (ROutput& out : outputs_)
      if (out.ReadErrors != nullptr) out.ReadErrors->push_back({path_, dir.ReadError().message()});
  }

  void Walk(TDirectoryReader dir, int depth) {
    if (!dir.IsOpen()) {
      NoteReadError(dir);
      AddFolder();
      return;
    }
    if (depth >= kOpenLevels) return WalkClosed(std::move(dir), depth);
    for (RDirEntry entry; !Stopped(stop_) && dir.Next(entry);)
      Visit(entry, depth, dir, [&] { return dir.OpenChild(entry.Name); });
    NoteReadError(dir);
    AddFolder();
  }

  void WalkClosed(TDirectoryReader dir, int depth) {
    std::vector<RDirEntry> entries;
    for (RDirEntry entry; !Stopped(stop_) && dir.Next(entry);) {
      if (entry.Kind == EntryKind::File) dir.SizeOf(entry);
      entries.push_back(std::move(entry));
    }
    NoteReadError(dir);
    dir = TDirectoryReader();
    for (RDirEntry& entry : entries) {
      if (Stopped(stop_)) break;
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
    } else if (!IsOwnTemporary(entry)) {
      path_.append(entry.Name);
      const unsigned taken = accept_(std::string_view(path_), std::string_view(entry.Name));
      for (std::size_t i = 0; i < N; ++i) {
        ROutput& out = outputs_[i];
        if ((taken & (1u << i)) == 0) continue;
        const std::int64_t size = dir.SizeOf(entry);
        out.Files->Add(path_, size);
        *out.Size += size;
      }
    }
    path_.resize(base);
  }

  std::array<ROutput, N> outputs_;
  const Accept& accept_;
  const bool skipGameFolders_;
  const TWalkStop stop_;
  std::string path_;
};

// A walk split over threads. The top of the tree is read here, a few levels deep, until
// there are enough subtrees; each subtree is walked by the sequential walk on a thread of its
// own into lists of its own; the pieces are then put together in the order the sequential
// walk visits them. The lists come out exactly as that walk's, caps included: a subtree's
// list keeps at most what the whole list could. The acceptance must not depend on the order
// of the walk.
template <class Accept, std::size_t N>
class TParallelWalk {
 public:
  TParallelWalk(const std::array<ROutput, N>& outputs, const Accept& accept, bool skipGameFolders, TWalkStop stop)
      : outputs_(outputs), accept_(accept), skipGameFolders_(skipGameFolders), stop_(stop) {}

  void Run(const std::string& folder, StartLink start, unsigned threads) {
    if (folder.empty()) return;
    auto root = std::make_unique<RNode>();
    root->Path = IncludeTrailingSeparator(folder);
    ObserveOpen(root->Path);
    root->Dir = TDirectoryReader::Open(root->Path, start);
    nodes_.push_back(std::move(root));
    Split();
    WalkParts(threads);
    Emit(*nodes_.front());
  }

 private:
  static constexpr std::size_t kParts = 64;
  static constexpr int kSplitDepth = 6;

  struct RItem {
    std::string File;  // a file entry's path; empty for a subfolder
    unsigned Taken = 0;
    std::int64_t Size = 0;
    std::size_t Child = 0;  // the subfolder's node
  };
  struct RPiece {
    TFilesList Files, Folders;
    std::int64_t Size = 0;
    TReadErrors Errors;
  };
  struct RNode {
    std::string Path;  // with the separator
    int Depth = 0;
    TDirectoryReader Dir;
    // Read here: its entries in the order read, and its own read error.
    bool Split = false;
    std::vector<RItem> Items;
    TReadErrors OwnError;
    // Walked on a thread, one piece per output.
    std::array<RPiece, N> Pieces;
  };

  // Reads folders breadth first, the start folder first, until there are enough subtrees.
  // A folder that did not open is read here too: it has no entries.
  void Split() {
    for (std::size_t next = 0; next < nodes_.size() && nodes_.size() - next < kParts; ++next) {
      RNode& node = *nodes_[next];
      if (node.Depth >= kSplitDepth && node.Dir.IsOpen()) continue;
      node.Split = true;
      for (RDirEntry entry; !Stopped(stop_) && node.Dir.Next(entry);) {
        RItem item;
        if (entry.Kind == EntryKind::Folder) {
          if (skipGameFolders_ && IsGameFolderName(entry.Name)) continue;
          auto child = std::make_unique<RNode>();
          child->Path = node.Path + entry.Name + '/';
          child->Depth = node.Depth + 1;
          ObserveOpen(child->Path);
          child->Dir = node.Dir.OpenChild(entry.Name);
          item.Child = nodes_.size();
          nodes_.push_back(std::move(child));
        } else if (IsOwnTemporary(entry)) {
          continue;
        } else {
          item.File = node.Path + entry.Name;
          item.Taken = accept_(std::string_view(item.File), std::string_view(entry.Name));
          if (item.Taken == 0) continue;
          item.Size = node.Dir.SizeOf(entry);
        }
        node.Items.push_back(std::move(item));
      }
      if (node.Dir.ReadError()) node.OwnError.push_back({node.Path, node.Dir.ReadError().message()});
      node.Dir = TDirectoryReader();
    }
  }

  void WalkParts(unsigned threads) {
    std::vector<RNode*> parts;
    for (const auto& node : nodes_)
      if (!node->Split) parts.push_back(node.get());
    if (parts.empty()) return;
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
      try {
        for (std::size_t i = next++; i < parts.size() && !Stopped(stop_); i = next++) {
          RNode& part = *parts[i];
          std::array<ROutput, N> outputs;
          for (std::size_t o = 0; o < N; ++o) {
            RPiece& piece = part.Pieces[o];
            // What it drops beyond the whole list's cap the whole list drops too.
            piece.Files.MaxCount = outputs_[o].Files->MaxCount;
            piece.Folders.MaxCount = outputs_[o].Folders->MaxCount;
            outputs[o] = ROutput{&piece.Files, &piece.Folders, &piece.Size, &piece.Errors};
          }
          TWalk<Accept, N>(outputs, accept_, skipGameFolders_, stop_)
              .RunFrom(part.Path, std::move(part.Dir), part.Depth);
        }
      } catch (...) {
        next = parts.size();
        const std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
      }
    };
    std::vector<std::thread> pool;
    const std::size_t extra = std::min<std::size_t>(threads, parts.size()) - 1;
    for (std::size_t i = 0; i < extra; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
  }

  static void AddErrors(const ROutput& out, const TReadErrors& errors) {
    if (out.ReadErrors != nullptr) out.ReadErrors->insert(out.ReadErrors->end(), errors.begin(), errors.end());
  }

  void Emit(RNode& node) {
    if (!node.Split) {
      for (std::size_t o = 0; o < N; ++o) {
        RPiece& piece = node.Pieces[o];
        outputs_[o].Files->Append(std::move(piece.Files));
        outputs_[o].Folders->Append(std::move(piece.Folders));
        *outputs_[o].Size += piece.Size;
        AddErrors(outputs_[o], piece.Errors);
      }
      return;
    }
    for (RItem& item : node.Items) {
      if (item.File.empty()) {
        Emit(*nodes_[item.Child]);
        continue;
      }
      for (std::size_t o = 0; o < N; ++o) {
        if ((item.Taken & (1u << o)) == 0) continue;
        outputs_[o].Files->Add(item.File, item.Size);
        *outputs_[o].Size += item.Size;
      }
    }
    for (const ROutput& out : outputs_) {
      AddErrors(out, node.OwnError);
      out.Folders->Add(node.Path);
    }
  }

  std::array<ROutput, N> outputs_;
  const Accept& accept_;
  const bool skipGameFolders_;
  const TWalkStop stop_;
  std::vector<std::unique_ptr<RNode>> nodes_;
};

// Walks folder into outputs: split over the machine's cores when it has more than one.
template <class Accept, std::size_t N>
void WalkInto(const std::string& folder, StartLink start, const std::array<ROutput, N>& outputs, const Accept& accept,
              bool skipGameFolders, TWalkStop stop) {
  if (const unsigned threads = WalkThreads(); threads > 1)
    TParallelWalk<Accept, N>(outputs, accept, skipGameFolders, stop).Run(folder, start, threads);
  else
    TWalk<Accept, N>(outputs, accept, skipGameFolders, stop).Run(folder, start);
}

template <class Accept>
void Walk(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size, StartLink start,
          TReadErrors* readErrors, TWalkStop stop, bool skipGameFolders, const Accept& accept) {
  auto one = [&accept](std::string_view path, std::string_view name) { return accept(path, name) ? 1u : 0u; };
  WalkInto<decltype(one), 1>(folder, start, {ROutput{&files, &folders, &size, readErrors}}, one, skipGameFolders, stop);
}

template <class Extensions>
void ScanByExtension(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start, TReadErrors* readErrors, TWalkStop stop, const Extensions& extensions) {
  Walk(folder, files, folders, size, start, readErrors, stop, true,
       [&extensions](std::string_view, std::string_view name) { return IsExcludedExt(ExtensionOf(name), extensions); });
}

std::string_view RelativePath(std::string_view path, std::size_t clientPathLength) {
  return clientPathLength < path.size() ? path.substr(clientPathLength) : std::string_view();
}

}  // namespace

void ScanFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size, StartLink start,
                TReadErrors* readErrors, TWalkStop stop) {
  Walk(folder, files, folders, size, start, readErrors, stop, false,
       [](std::string_view, std::string_view) { return true; });
}

void ScanCacheFolder(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     bool keepPreferences, bool keepXVMTokens, TReadErrors* readErrors, TWalkStop stop) {
  Walk(folder, files, folders, size, StartLink::Refuse, readErrors, stop, false,
       [&](std::string_view path, std::string_view) { return !IsKeptCacheFile(path, keepPreferences, keepXVMTokens); });
}

void ScanFolderExcept(const std::string& folder, std::size_t clientPathLength, TFilesList& files, std::int64_t& size,
                      TFilesList& folders, const SExtensions& excludedExtensions, TOfficialFiles& official,
                      TReadErrors* readErrors, const TExcuse& excuse, TWalkStop stop) {
  // Each official entry excuses the first file that meets it: the walk's order matters, so
  // it is never split.
  auto accept = [&](std::string_view path, std::string_view name) -> unsigned {
    if (IsExcludedExt(ExtensionOf(name), excludedExtensions)) return 0;
    const std::string_view relative = RelativePath(path, clientPathLength);
    return TakeOfficialFile(relative, official) || (excuse && excuse(relative)) ? 0 : 1;
  };
  TWalk<decltype(accept), 1>({ROutput{&files, &folders, &size, readErrors}}, accept, false, stop)
      .Run(folder, StartLink::Refuse);
}

void ScanMask(const std::string& mask, std::size_t clientPathLength, TFilesList& files, std::int64_t& size,
              TOfficialFiles& official, const std::function<bool(const std::string&)>& skip, TReadErrors* readErrors,
              TWalkStop stop) {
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
  while (!Stopped(stop) && dir.Next(entry)) {
    if (entry.Kind == EntryKind::Folder || IsOwnTemporary(entry) || !MatchesNamePattern(entry.Name, pattern)) continue;
    path.resize(folder.size());
    path += entry.Name;
    if (TakeOfficialFile(RelativePath(path, clientPathLength), official)) continue;
    if (skip && skip(path)) continue;
    const std::int64_t bytes = dir.SizeOf(entry);
    files.Add(path, bytes);
    size += bytes;
  }
  if (readErrors != nullptr && dir.ReadError()) readErrors->push_back({folder, dir.ReadError().message()});
}

void ScanLogFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                  StartLink start, TReadErrors* readErrors, TWalkStop stop) {
  ScanByExtension(folder, files, folders, size, start, readErrors, stop, kLogExtensions);
}

void ScanImageFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                    StartLink start, TReadErrors* readErrors, TWalkStop stop) {
  ScanByExtension(folder, files, folders, size, start, readErrors, stop, kImageExtensions);
}

void ScanReplayFiles(const std::string& folder, TFilesList& files, TFilesList& folders, std::int64_t& size,
                     StartLink start, TReadErrors* readErrors, TWalkStop stop) {
  ScanByExtension(folder, files, folders, size, start, readErrors, stop,
                  std::array<std::string_view, 1>{kReplayExtension});
}

void ScanLogAndReplayFiles(const std::string& folder, RList& logs, RList& replays, StartLink start, TWalkStop stop) {
  const std::array<std::string_view, 1> replay{kReplayExtension};
  auto accept = [&replay](std::string_view, std::string_view name) {
    const std::string_view ext = ExtensionOf(name);
    return (IsExcludedExt(ext, kLogExtensions) ? 1u : 0u) | (IsExcludedExt(ext, replay) ? 2u : 0u);
  };
  WalkInto<decltype(accept), 2>(folder, start,
                                {ROutput{&logs.Files, &logs.Folders, &logs.Size, &logs.ReadErrors},
                                 ROutput{&replays.Files, &replays.Folders, &replays.Size, &replays.ReadErrors}},
                                accept, true, stop);
}

void SetWalkThreads(unsigned threads) { gWalkThreads.store(threads, std::memory_order_relaxed); }

void SetFolderOpenObserver(std::function<void(const std::string&)> observer) {
  FolderOpenObserver() = std::move(observer);
}

}  // namespace zelvar
