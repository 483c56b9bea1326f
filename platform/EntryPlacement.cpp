// The part of the entry placement every system shares: each folder below a root opened
// once, from the deepest one already open.
#include "platform/EntryPlacement.h"

#include "platform/EntryPlacementNative.h"

#include <algorithm>

namespace zelvar {

using namespace placement;

// Keys are appended to root_ with a "/" for messages, so "/srv/out//" is stored as "/srv/out"; a
// lone "/" stays.
TPlaceRoot::TPlaceRoot(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

TPlaceRoot::~TPlaceRoot() {
  for (auto& [key, folder] : folders_) CloseHandleOf(folder.Handle);
}

// The lock is held through lookup and opening, so two threads can't both open or make the same
// folder. The handle returned still belongs to folders_: callers borrow it and must not close it.
TPlaceRoot::THandle TPlaceRoot::Folder(const TPlacePath& path, std::size_t depth, bool make, RPlaceError& error) {
  error = {};
  std::lock_guard<std::mutex> guard(lock_);
  // The deepest folder on the way that is open already.
  std::vector<std::string> keys(depth + 1);
  // For path {a, b, c} and depth 2 the keys are "", "a" and "a/b"; the empty key is the root.
  for (std::size_t i = 1; i <= depth; ++i) keys[i] = keys[i - 1] + (i > 1 ? "/" : "") + path[i - 1];
  std::size_t known = depth + 1;
  THandle handle = kNoHandle;
  // On leaving, known is one more than the depth of the folder found. With the root and "a" open
  // and "a/b" wanted, known goes from 3 to 2, and the loop below opens only "a/b".
  while (known > 0) {
    const auto found = folders_.find(keys[known - 1]);
    if (found != folders_.end() && found->second.Handle != kNoHandle) {
      handle = found->second.Handle;
      break;
    }
    // Known to be missing: no need to ask again until it is made.
    if (found != folders_.end() && !make) return kNoHandle;
    --known;
  }
  if (known == 0) {
    handle = OpenRoot(root_, make, error);
    if (handle == kNoHandle) {
      // Only a plain absence is remembered. After a real error nothing is stored, so the next call
      // asks the system again.
      if (error.Text.empty()) folders_[std::string()] = RFolder{kNoHandle, false};
      return kNoHandle;
    }
    // The root is never noted as made, even when OpenRoot made it, so RemoveMadeFolders leaves it
    // alone.
    folders_[std::string()] = RFolder{handle, false};
    known = 1;
  }
  for (std::size_t i = known; i <= depth; ++i) {
    bool made = false;
    const THandle next = OpenFolderBelow(handle, path[i - 1], root_ + "/" + keys[i], make, made, error);
    if (next == kNoHandle) {
      if (error.Text.empty()) folders_[keys[i]] = RFolder{kNoHandle, false};
      return kNoHandle;
    }
    folders_[keys[i]] = RFolder{next, made};
    // Parents land here before their children, the order RemoveMadeFolders relies on.
    if (made) made_.push_back(keys[i]);
    handle = next;
  }
  return handle;
}

TPlaceRoot::THandle TPlaceRoot::ParentOf(const TPlacePath& path, bool make, RPlaceError& error) {
  if (path.empty()) {
    error = {"no name below the root " + root_, false};
    return kNoHandle;
  }
  return Folder(path, path.size() - 1, make, error);
}

void TPlaceRoot::RemoveMadeFolders() {
  std::lock_guard<std::mutex> guard(lock_);
  // Made in order from the top down: undone from the bottom up.
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    const auto slash = it->rfind('/');
    // "a/b/c" splits into parent "a/b" and name "c"; a bare "a" has the empty key, the root, as
    // parent.
    const std::string parent = slash == std::string::npos ? std::string() : it->substr(0, slash);
    const std::string name = slash == std::string::npos ? *it : it->substr(slash + 1);
    const auto self = folders_.find(*it);
    const auto above = folders_.find(parent);
    // A key may be gone already, since RemoveFolderIfEmpty erases from folders_ but not from
    // made_.
    if (self == folders_.end() || above == folders_.end()) continue;
    CloseHandleOf(self->second.Handle);
    folders_.erase(self);
    RemoveEmptyFolder(above->second.Handle, name);
  }
  made_.clear();
}

bool TPlaceRoot::Move(const TPlacePath& from, const TPlacePath& to, RPlaceError& error) {
  const THandle source = ParentOf(from, false, error);
  if (source == kNoHandle) {
    // An empty from already has its text from ParentOf, so back() is not called on it.
    if (error.Text.empty()) error.Text = "the folder of " + from.back() + " is not there";
    return false;
  }
  // Folders made here stay when the move itself then fails; they are in made_, so
  // RemoveMadeFolders can still take them away.
  const THandle target = ParentOf(to, true, error);
  if (target == kNoHandle) return false;
  return MoveEntry(source, from.back(), target, to.back(), error);
}

bool TPlaceRoot::RemoveFile(const TPlacePath& path, RPlaceError& error) {
  const THandle folder = ParentOf(path, false, error);
  if (folder == kNoHandle) {
    if (error.Text.empty()) error.Text = "the folder of " + path.back() + " is not there";
    return false;
  }
  return RemoveFileEntry(folder, path.back(), error);
}

bool TPlaceRoot::RemoveFolderIfEmpty(const TPlacePath& path) {
  if (path.empty()) return false;
  RPlaceError error;
  const THandle parent = ParentOf(path, false, error);
  if (parent == kNoHandle) return false;
  std::string key;
  for (const std::string& part : path) key += (key.empty() ? "" : "/") + part;
  {
    // Its own handle, when open, is let go first: Windows removes no folder held open.
    std::lock_guard<std::mutex> guard(lock_);
    // ParentOf has released the lock by now, which the non-recursive mutex requires. Should the
    // removal fail, the folder is simply opened again at its next use.
    if (const auto self = folders_.find(key); self != folders_.end()) {
      CloseHandleOf(self->second.Handle);
      folders_.erase(self);
    }
  }
  return RemoveEmptyFolder(parent, path.back());
}

}  // namespace zelvar
