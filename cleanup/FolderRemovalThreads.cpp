// A big tree removed on several threads. The folders near its top are listed and opened on
// the calling thread, level by level, until a level holds enough folders; each folder of
// that level is a subtree that one thread removes as RemoveTree does, in its order and into
// a log of its own. The calling thread then goes through the top in order: it removes the
// top's files, takes each subtree's log in where that subtree would have stood, and removes
// the folders emptied. So the log reads as one thread would have written it, and every
// entry is still reached through folders opened from the root and checked as listed.
#include "cleanup/FolderRemoval.h"
#include "cleanup/FolderRemovalShared.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace zelvar {

namespace {

constexpr unsigned kMostWorkers = 4;
constexpr int kTopLevels = 6;  // deeper than this, a level is taken as it is

enum class EStep : std::uint8_t { File, Gone, Protected, Failed, Top, Subtree };

struct RStep {
  EStep Kind = EStep::File;
  std::size_t Index = 0;  // of the top folder or the subtree
  std::string Reason;     // for Failed
};

// A folder of the top, listed and open.
struct RTop {
  TRemovalFolder Folder;
  std::string Path;
  RRemovalStatus Listed;
  std::vector<RRemovalEntry> Entries;
  std::vector<RStep> Steps;  // one for each entry
};

// A folder removed whole by one thread; opened there, from its parent in the top.
struct RSubtree {
  const TRemovalFolder* Parent = nullptr;
  std::string Name;
  RNodeIdentity Identity;
  std::string Path;
  RRemovalLog Log;
  RRemovalStatus Opened;
  bool Empty = false;
  std::atomic<bool> Claimed{false};
  bool Done = false;  // under the tree's mutex
  bool Merged = false;
};

}  // namespace

class TFolderRemover::TThreadedTree {
 public:
  TThreadedTree(TFolderRemover& owner) : owner_(owner) { shared_.Base = owner.log_.RemovedFiles(); }

  bool Remove(TRemovalFolder& tree, const std::string& path) {
    owner_.shared_ = &shared_;
    // The caller's functions are asked one call at a time, whichever thread asks.
    RRemovalLog& log = owner_.log_;
    const auto archived = std::move(log.Archived);
    const auto afterListing = std::move(log.AfterListing);
    if (archived)
      log.Archived = [this, &archived](const std::string& file) {
        const std::lock_guard<std::mutex> lock(callerMutex_);
        return archived(file);
      };
    if (afterListing)
      log.AfterListing = [this, &afterListing](const std::string& folder) {
        const std::lock_guard<std::mutex> lock(callerMutex_);
        afterListing(folder);
      };
    RTop& root = tops_.emplace_back();
    root.Folder = std::move(tree);
    root.Path = path;
    ListTop();
    StartWorkers();
    const bool empty = Finish(tops_.front());
    if (owner_.log_.Stopped) shared_.Stop = true;
    for (std::thread& worker : workers_) worker.join();
    // Stopped before their place came: what they removed is still reported.
    for (RSubtree& subtree : subtrees_)
      if (!subtree.Merged) Merge(subtree);
    if (owner_.log_.Job != nullptr && reported_ != owner_.log_.RemovedFiles())
      owner_.log_.Job->SetDone(owner_.log_.RemovedFiles());
    owner_.shared_ = nullptr;
    log.Archived = archived;
    log.AfterListing = afterListing;
    tops_.clear();  // closed before the caller removes the root itself
    return empty && !owner_.log_.Stopped;
  }

 private:
  // Lists the top level by level; the first level with enough folders becomes the subtrees.
  void ListTop() {
    std::vector<std::size_t> level = {0};
    const std::size_t wanted = 4 * static_cast<std::size_t>(WorkerCount());
    for (int depth = 1;; ++depth) {
      std::vector<std::pair<std::size_t, std::size_t>> folders;  // top, entry
      for (const std::size_t top : level) List(top, folders);
      const bool deeper = !folders.empty() && folders.size() < wanted && depth < kTopLevels;
      std::vector<std::size_t> next;
      for (const auto& [top, index] : folders) {
        RRemovalEntry& entry = tops_[top].Entries[index];
        RStep& step = tops_[top].Steps[index];
        const std::string entryPath = ChildPath(tops_[top].Path, entry.Name);
        if (!deeper) {
          RSubtree& subtree = subtrees_.emplace_back();
          subtree.Parent = &tops_[top].Folder;
          subtree.Name = entry.Name;
          subtree.Identity = entry.Identity;
          subtree.Path = entryPath;
          subtree.Log.Archived = owner_.log_.Archived;
          subtree.Log.AfterListing = owner_.log_.AfterListing;
          step = {EStep::Subtree, subtrees_.size() - 1, {}};
          continue;
        }
        RRemovalStatus status;
        TRemovalFolder folder = tops_[top].Folder.OpenChild(entry.Name, &entry.Identity, status);
        if (!status.Ok()) {
          step = {status.Outcome == ERemovalOutcome::Gone ? EStep::Gone : EStep::Failed, 0, status.Reason};
          continue;
        }
        RTop& child = tops_.emplace_back();
        child.Folder = std::move(folder);
        child.Path = entryPath;
        step = {EStep::Top, tops_.size() - 1, {}};
        next.push_back(tops_.size() - 1);
      }
      if (!deeper) return;
      level = std::move(next);
    }
  }

  // Lists one top folder: its files and protected folders get their step, its other
  // folders are handed back.
  void List(std::size_t index, std::vector<std::pair<std::size_t, std::size_t>>& folders) {
    RTop& top = tops_[index];
    top.Listed = top.Folder.List(top.Entries);
    if (!top.Listed.Ok()) return;
    if (owner_.log_.AfterListing) owner_.log_.AfterListing(top.Path);
    top.Steps.resize(top.Entries.size());
    for (std::size_t i = 0; i < top.Entries.size(); ++i) {
      const RRemovalEntry& entry = top.Entries[i];
      if (entry.Kind != EntryKind::Folder) continue;
      if (owner_.guardSubfolders_ && owner_.guard_.IsProtected(ChildPath(top.Path, entry.Name)))
        top.Steps[i].Kind = EStep::Protected;
      else
        folders.emplace_back(index, i);
    }
  }

  static unsigned WorkerCount() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers); }

  void StartWorkers() {
    const unsigned count = std::min<std::size_t>(WorkerCount(), subtrees_.size());
    try {
      for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads, or none: the calling thread removes what is left itself.
    }
  }

  void Work() {
    for (RSubtree& subtree : subtrees_)
      if (!subtree.Claimed.exchange(true)) Run(subtree, false);
  }

  // Removes a subtree as RemoveTree does; on the calling thread it also asks for the stop
  // and reports the count itself.
  void Run(RSubtree& subtree, bool calling) {
    if (calling) subtree.Log.Job = owner_.log_.Job;
    TFolderRemover remover(owner_.guard_, subtree.Log);
    remover.guardSubfolders_ = owner_.guardSubfolders_;
    remover.shared_ = &shared_;
    if (!remover.Stopping()) {
      TRemovalFolder folder = subtree.Parent->OpenChild(subtree.Name, &subtree.Identity, subtree.Opened);
      if (subtree.Opened.Ok()) subtree.Empty = remover.RemoveTree(folder, subtree.Path);
      // Closed here: where folders are handles, one still open keeps its removal pending.
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      subtree.Done = true;
    }
    done_.notify_all();
  }

  // Until the subtree is done; the calling thread meanwhile passes on the stop request
  // and the count.
  void Wait(RSubtree& subtree) {
    if (!subtree.Claimed.exchange(true)) {
      Run(subtree, true);
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    while (!subtree.Done) {
      done_.wait_for(lock, std::chrono::milliseconds(20));
      lock.unlock();
      owner_.Stopping();
      if (const std::size_t seen = shared_.Seen(); owner_.log_.Job != nullptr && seen != reported_) {
        reported_ = seen;
        owner_.log_.Job->SetDone(seen);
      }
      lock.lock();
    }
  }

  void Merge(RSubtree& subtree) {
    RRemovalLog& log = owner_.log_;
    log.Removed.insert(log.Removed.end(), std::make_move_iterator(subtree.Log.Removed.begin()),
                       std::make_move_iterator(subtree.Log.Removed.end()));
    log.Failed.insert(log.Failed.end(), subtree.Log.Failed.begin(), subtree.Log.Failed.end());
    log.Refused.insert(log.Refused.end(), subtree.Log.Refused.begin(), subtree.Log.Refused.end());
    log.RemovedBytes += subtree.Log.RemovedBytes;
    log.RemovedFolders += subtree.Log.RemovedFolders;
    log.Stopped = log.Stopped || subtree.Log.Stopped;
    subtree.Log = {};
    subtree.Merged = true;
  }

  // RemoveTree's walk over a top folder, the subtrees taken as they come.
  bool Finish(RTop& top) {
    if (!top.Listed.Ok()) {
      owner_.Fail(top.Path, top.Listed.Reason);
      return false;
    }
    bool empty = true;
    for (std::size_t i = 0; i < top.Entries.size(); ++i) {
      if (owner_.Stopping()) return false;
      const RRemovalEntry& entry = top.Entries[i];
      const RStep& step = top.Steps[i];
      const std::string entryPath = ChildPath(top.Path, entry.Name);
      bool emptied = false;
      switch (step.Kind) {
        case EStep::File: empty = owner_.RemoveLeaf(top.Folder, entry.Name, entryPath) && empty; continue;
        case EStep::Gone: continue;
        case EStep::Protected:
          owner_.Refuse(entryPath, kReasonProtected);
          empty = false;
          continue;
        case EStep::Failed:
          owner_.Fail(entryPath, step.Reason);
          empty = false;
          continue;
        case EStep::Top: {
          RTop& child = tops_[step.Index];
          emptied = Finish(child);
          child.Folder = {};
          break;
        }
        case EStep::Subtree: {
          RSubtree& subtree = subtrees_[step.Index];
          Wait(subtree);
          if (subtree.Log.Job != nullptr) reported_ = shared_.Seen();
          Merge(subtree);
          if (subtree.Opened.Outcome == ERemovalOutcome::Gone) continue;
          if (!subtree.Opened.Ok()) owner_.Fail(entryPath, subtree.Opened.Reason);
          emptied = subtree.Opened.Ok() && subtree.Empty;
          break;
        }
      }
      if (!emptied) {
        empty = false;
        continue;
      }
      empty = owner_.RemoveEmptyFolder(top.Folder, entry.Name, entryPath) && empty;
    }
    return empty;
  }

  TFolderRemover& owner_;
  RShared shared_;
  std::deque<RTop> tops_;  // a deque: subtrees keep pointers to their parents' folders
  std::deque<RSubtree> subtrees_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;  // for Done
  std::condition_variable done_;
  std::mutex callerMutex_;
  std::size_t reported_ = 0;
};

bool TFolderRemover::RemoveTreeOnThreads(TRemovalFolder& tree, const std::string& path) {
  return TThreadedTree(*this).Remove(tree, path);
}

}  // namespace zelvar
