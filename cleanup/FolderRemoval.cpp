#include "cleanup/FolderRemoval.h"
#include "cleanup/FolderRemovalShared.h"

#include "core/AsciiCase.h"
#include "core/FolderPath.h"

#include <algorithm>
#include <system_error>

#include "platform/FileSystem.h"

namespace zelvar {

bool SameFolderIgnoringCase(const std::string& a, const std::string& b) {
  return LowerAscii(WithoutTrailingSeparators(a)) == LowerAscii(WithoutTrailingSeparators(b));
}

namespace {

// The path as the caller wrote it, absolute and without "." and "..": what the log names
// and the archive is asked about. The guard judges its own comparison form (on Windows
// folded to small letters), which no entry is named by.
std::string NormalPath(const std::string& path) { return WithoutTrailingSeparators(AbsolutePath(path)); }

}  // namespace

std::string TFolderRemover::ChildPath(const std::string& folder, const std::string& name) {
  return folder == "/" ? folder + name : folder + "/" + name;
}

bool TFolderRemover::Stopping() {
  if (shared_ != nullptr && shared_->Stop.load(std::memory_order_relaxed)) log_.Stopped = true;
  if (!log_.Stopped && log_.Job != nullptr && log_.Job->StopRequested()) log_.Stopped = true;
  if (log_.Stopped && shared_ != nullptr) shared_->Stop.store(true, std::memory_order_relaxed);
  return log_.Stopped;
}

void TFolderRemover::Removed(const std::string& path, bool folder) {
  if (log_.DryRun) log_.RemovedSet.insert(path);
  log_.Removed.push_back(path);
  // The job counts files and links, as the plan does; folders are told apart in the summary.
  if (folder) {
    ++log_.RemovedFolders;
    return;
  }
  // On several threads the count is the removal's whole; only the calling thread's log
  // has the job.
  const std::size_t count = shared_ != nullptr ? shared_->Count() : log_.RemovedFiles();
  if (log_.Job != nullptr) log_.Job->SetDone(count);
}

void TFolderRemover::Fail(const std::string& path, std::string reason) {
  log_.Failed.push_back({path, std::move(reason)});
}

void TFolderRemover::Refuse(const std::string& path, std::string reason) {
  log_.Refused.push_back({path, std::move(reason)});
}

TRemovalFolder TFolderRemover::OpenParent(const std::string& path, bool quiet) {
  const std::optional<RWorldReach> reach = guard_.ReachOf(path);
  if (!reach) {
    if (!quiet) Refuse(path, guard_.OutsideReason(path));
    return {};
  }
  return OpenReached(*reach, path, quiet);
}

TRemovalFolder TFolderRemover::OpenReached(const RWorldReach& reach, const std::string& path, bool quiet) {
  RRemovalStatus status;
  std::string at = reach.Root;
  TRemovalFolder folder;
  if (reach.Components.empty()) {
    // The root itself: the program chose it, so its own path may pass links.
    folder = TRemovalFolder::OpenRoot(ContainingFolder(at), status);
  } else {
    folder = TRemovalFolder::OpenRoot(at, status);
    for (std::size_t i = 0; status.Ok() && i + 1 < reach.Components.size(); ++i) {
      at = ChildPath(at, reach.Components[i]);
      folder = folder.OpenChild(reach.Components[i], nullptr, status);
    }
  }
  if (status.Outcome == ERemovalOutcome::Gone || quiet) return status.Ok() ? std::move(folder) : TRemovalFolder();
  if (!status.Ok()) {
    Fail(status.Outcome == ERemovalOutcome::Changed ? at : path, status.Reason);
    return {};
  }
  return folder;
}

// A file, link or other entry that is not a folder.
bool TFolderRemover::RemoveLeaf(const TRemovalFolder& parent, const std::string& name, const std::string& path) {
  if (guard_.IsProtectedFile(path, name)) {
    Refuse(path, kReasonKeptFile);
    return false;
  }
  using Verdict = RArchiveWord::Verdict;
  const RArchiveWord word = log_.Archived ? log_.Archived(path) : RArchiveWord{};
  if (word.Says == Verdict::Keep) {
    Refuse(path, word.Reason.empty() ? std::string(kReasonNotInBackup) : word.Reason);
    return false;
  }
  if (word.Says == Verdict::Changed) {
    Fail(path, kReasonChangedSinceBackup);
    return false;
  }
  if (log_.DryRun) {
    // A file named by several lists would go once.
    if (log_.RemovedSet.count(path) == 0) Removed(path);
    return true;
  }
  std::uint64_t bytes = 0;
  const RRemovalStatus status =
      parent.RemoveFile(name, word.Says == Verdict::GoIfSame ? &word.Identity : nullptr, &bytes);
  if (status.Ok()) {
    log_.RemovedBytes += bytes;
    Removed(path);
    return true;
  }
  if (status.Outcome == ERemovalOutcome::Gone) return true;  // another run, the game: no failure
  Fail(path, status.Outcome == ERemovalOutcome::Different ? std::string(kReasonChangedSinceBackup) : status.Reason);
  return false;
}

// Removes everything in folder; true when it is empty now (or, dry, would be).
bool TFolderRemover::RemoveTree(const TRemovalFolder& folder, const std::string& path) {
  std::vector<RRemovalEntry> entries;
  if (const RRemovalStatus listed = folder.List(entries); !listed.Ok()) {
    Fail(path, listed.Reason);
    return false;
  }
  if (log_.AfterListing) log_.AfterListing(path);
  bool empty = true;
  for (const RRemovalEntry& entry : entries) {
    if (Stopping()) return false;
    const std::string entryPath = ChildPath(path, entry.Name);
    if (entry.Kind != EntryKind::Folder) {
      empty = RemoveLeaf(folder, entry.Name, entryPath) && empty;
      continue;
    }
    if (guardSubfolders_ && guard_.IsProtected(entryPath)) {
      Refuse(entryPath, kReasonProtected);
      empty = false;
      continue;
    }
    RRemovalStatus status;
    TRemovalFolder sub = folder.OpenChild(entry.Name, &entry.Identity, status);
    if (status.Outcome == ERemovalOutcome::Gone) continue;
    if (!status.Ok()) {
      Fail(entryPath, status.Reason);
      empty = false;
      continue;
    }
    if (!RemoveTree(sub, entryPath)) {
      empty = false;
      continue;
    }
    // Closed first: where folders are handles, one still open keeps the folder's deletion
    // pending, and a folder of that name made again meanwhile would vanish with it.
    sub = {};
    empty = RemoveEmptyFolder(folder, entry.Name, entryPath) && empty;
  }
  return empty;
}

bool TFolderRemover::RemoveEmptyFolder(const TRemovalFolder& parent, const std::string& name, const std::string& path) {
  if (log_.DryRun) {
    Removed(path, true);
    return true;
  }
  const RRemovalStatus status = parent.RemoveFolder(name);
  if (status.Ok()) {
    Removed(path, true);
    return true;
  }
  if (status.Outcome == ERemovalOutcome::Gone) return true;
  Fail(path, status.Reason);
  return false;
}

// What name is now; false when it is gone (no failure) or cannot be looked at (one).
bool TFolderRemover::Inspected(const TRemovalFolder& parent, const std::string& name, const std::string& path,
                               RRemovalEntry& entry) {
  // Logs its failures; RemoveEmptyFolders calls Inspect directly because its walk has to end
  // silently.
  const RRemovalStatus status = parent.Inspect(name, entry);
  if (!status.Ok() && status.Outcome != ERemovalOutcome::Gone) Fail(path, status.Reason);
  return status.Ok();
}

namespace {

// Both reach the same folder below the same root (an entry right below a root, whose folder
// is the root's own parent, never counts as the same: its name is judged by itself).
bool SameFolderReached(const RWorldReach& a, const RWorldReach& b) {
  const std::size_t n = a.Components.size();
  return n != 0 && n == b.Components.size() && a.Root == b.Root &&
         std::equal(a.Components.begin(), a.Components.end() - 1, b.Components.begin());
}

}  // namespace

void TFolderRemover::DeleteFileIn(RFileFolder& at, const std::string& path) {
  if (Stopping()) return;
  const std::string file = NormalPath(path);
  // The folder's links are resolved once for all its files; each file is still judged
  // by the guard, as the real path it has there.
  if (std::string folder = ContainingFolder(LexicallyNormal(file)); folder != at.Folder || at.Folder.empty()) {
    at = {};
    at.Real = RealFolder(folder);
    at.Folder = std::move(folder);
  }
  std::optional<RWorldReach> reach = guard_.ReachOfEntryIn(at.Real, file);
  if (!reach) {
    Refuse(file, guard_.OutsideReason(file));
    return;
  }
  if (!at.Opened.IsOpen() || !SameFolderReached(at.Reach, *reach)) {
    at.Opened = OpenReached(*reach, file, false);
    at.Reach = std::move(*reach);
    if (!at.Opened.IsOpen()) return;
  }
  RRemovalEntry entry;
  const std::string name = FileNameOf(file);
  if (!Inspected(at.Opened, name, file, entry) || entry.Kind == EntryKind::Folder) return;  // not a file
  RemoveLeaf(at.Opened, name, file);
}

void TFolderRemover::DeleteFile(const std::string& path) {
  RFileFolder at;
  DeleteFileIn(at, path);
}

void TFolderRemover::DeleteFiles(const TFilesList& files, const std::function<bool(const std::string&)>& keep) {
  RFileFolder at;
  for (const std::string& file : files)
    if (!keep || !keep(file)) DeleteFileIn(at, file);
}

void TFolderRemover::DeleteFolderTree(const std::string& folder, const std::string& except, std::int64_t listedFiles) {
  if (folder.empty() || Stopping()) return;
  if (!except.empty() && SameFolderIgnoringCase(folder, except)) return;
  const std::string path = NormalPath(folder);
  TRemovalFolder parent = OpenParent(path, false);
  if (!parent.IsOpen()) return;
  const std::string name = FileNameOf(path);
  RRemovalEntry entry;
  if (!Inspected(parent, name, path, entry)) return;
  if (entry.Kind == EntryKind::Link) {
    RemoveLeaf(parent, name, path);
    return;
  }
  if (entry.Kind != EntryKind::Folder) return;
  if (guard_.IsProtected(path)) {
    Refuse(path, kReasonProtected);
    return;
  }
  RRemovalStatus status;
  TRemovalFolder tree = parent.OpenChild(name, &entry.Identity, status);
  if (!status.Ok()) {
    if (status.Outcome != ERemovalOutcome::Gone) Fail(path, status.Reason);
    return;
  }
  // Resolving every subfolder costs a system call per component: only where a protected
  // folder lies inside the tree at all.
  guardSubfolders_ = guard_.HoldsProtectedBelow(path);
  // A dry run stays on one thread: what it would remove is known only to its own log.
  const bool threaded = listedFiles >= kThreadedFromFiles && !log_.DryRun && shared_ == nullptr;
  if (!(threaded ? RemoveTreeOnThreads(tree, path) : RemoveTree(tree, path))) return;
  tree = {};  // closed before its removal, as in RemoveTree
  RemoveEmptyFolder(parent, name, path);
}

bool TFolderRemover::IsEmptyNow(const std::string& folder) const {
  std::error_code ec;
  for (const RDirEntry& entry : ListFolder(folder, ec))
    if (log_.RemovedSet.count(ChildPath(folder, entry.Name)) == 0) return false;
  return !ec;
}

void TFolderRemover::RemoveEmptyFolders(const std::string& folder, const std::string& stop) {
  std::string f = NormalPath(folder);
  if (folder.empty() || f.empty()) return;
  const std::string s = stop.empty() ? std::string() : NormalPath(stop);
  if (!s.empty() && SameFolderIgnoringCase(f, s)) return;
  // Only a stop folder that encloses the folder limits the walk; the guard limits it always.
  size_t limit = 1;
  if (!s.empty()) {
    const std::string lowerF = LowerAscii(f);
    const std::string lowerS = LowerAscii(s) + "/";
    if (lowerF.rfind(lowerS, 0) == 0) limit = s.size();
  }
  while (f.size() > limit && !Stopping()) {
    if (guard_.IsProtected(f)) break;
    // Climbing out of the roots is no refusal: the walk simply ends there.
    TRemovalFolder parent = OpenParent(f, true);
    if (!parent.IsOpen()) break;
    const std::string name = FileNameOf(f);
    RRemovalEntry entry;
    if (!parent.Inspect(name, entry).Ok() || entry.Kind != EntryKind::Folder) break;
    if (log_.DryRun) {
      if (log_.RemovedSet.count(f) != 0) {
        // Already gone with its tree.
      } else if (!IsEmptyNow(f)) {
        break;
      } else {
        Removed(f, true);
      }
    } else {
      const RRemovalStatus status = parent.RemoveFolder(name);
      if (status.Outcome == ERemovalOutcome::NotEmpty) break;
      if (!status.Ok() && status.Outcome != ERemovalOutcome::Gone) {
        Fail(f, status.Reason);
        break;
      }
      if (status.Ok()) Removed(f, true);
    }
    f = ContainingFolder(f);
  }
}

}  // namespace zelvar
