#include "platform/TreeRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/posix/StatFacts.h"

namespace zelvar {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Fixed English texts: the report is read by programs as well as people, whatever the locale.
std::string ReasonOf(int error) {
  switch (error) {
    case EACCES: return "permission denied";
    case EPERM: return "operation not permitted";
    case EBUSY: return "in use";
    case EROFS: return "read-only file system";
    case EIO: return "input/output error";
    case ENOTEMPTY:
    case EEXIST: return "folder not empty";
    case ENAMETOOLONG: return "name too long";
    default: return "system error " + std::to_string(error);
  }
}

RRemovalStatus StatusOf(int error) {
  switch (error) {
    case 0: return {};
    case ENOENT: return {ERemovalOutcome::Gone, {}};
    // A link where a folder was (O_NOFOLLOW), a file where a folder was, a folder where a
    // file was: the entry is not the one that was listed.
    case ELOOP:
    case ENOTDIR:
    case EISDIR: return {ERemovalOutcome::Changed, "changed since the scan"};
    case ENOTEMPTY:
    case EEXIST: return {ERemovalOutcome::NotEmpty, ReasonOf(error)};
    default: return {ERemovalOutcome::Failed, ReasonOf(error)};
  }
}

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A big folder's entries in the order of their inodes, as rm takes them: on ext4 the
// inode tables are then read in one sweep instead of all over.
constexpr std::size_t kSortByInodeFrom = 10000;

void SortByInode(std::vector<RRemovalEntry>& entries, const std::vector<ino_t>& inodes) {
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return inodes[a] < inodes[b]; });
  std::vector<RRemovalEntry> sorted;
  sorted.reserve(entries.size());
  for (const std::size_t i : order) sorted.push_back(std::move(entries[i]));
  entries = std::move(sorted);
}

}  // namespace

TRemovalFolder TRemovalFolder::OpenRoot(const std::string& path, RRemovalStatus& status) {
  // Unlike OpenChild this has no O_NOFOLLOW: a root given as a symbolic link is followed.
  const int fd = open(path.empty() ? "" : path.c_str(), kFolderFlags);
  status = StatusOf(fd < 0 ? errno : 0);
  return TRemovalFolder(fd);
}

void TRemovalFolder::Close() {
  if (handle_ >= 0) close(Fd(handle_));
  // Without the reset a second Close could close a descriptor number that has since been given to
  // another file.
  handle_ = -1;
}

RRemovalStatus TRemovalFolder::List(std::vector<RRemovalEntry>& entries) const {
  entries.clear();
  // The stream owns the descriptor it reads: a duplicate keeps this one open.
  const int fd = fcntl(Fd(handle_), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return StatusOf(errno);
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return StatusOf(error);
  }
  rewinddir(dir);
  std::vector<ino_t> inodes;
  RRemovalStatus status;
  errno = 0;
  while (const dirent* d = readdir(dir)) {
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    RRemovalEntry entry;
    entry.Name.assign(name);
    switch (d->d_type) {
      case DT_REG: entry.Kind = EntryKind::File; break;
      case DT_LNK: entry.Kind = EntryKind::Link; break;
      case DT_DIR:
      case DT_UNKNOWN: {
        // Folders need their identity; a file system without types in its listing, their kind.
        struct stat st;
        if (fstatat(Fd(handle_), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
          if (errno == ENOENT) continue;  // gone between the read and the look
          entry.Kind = EntryKind::Other;
          break;
        }
        entry.Kind = KindOfStatMode(st.st_mode);
        if (entry.Kind == EntryKind::Folder) entry.Identity = NodeIdentityOf(st);
        break;
      }
      default: entry.Kind = EntryKind::Other; break;
    }
    entries.push_back(std::move(entry));
    inodes.push_back(d->d_ino);
    errno = 0;
  }
  if (errno != 0) status = StatusOf(errno);
  closedir(dir);
  if (entries.size() >= kSortByInodeFrom) SortByInode(entries, inodes);
  return status;
}

RRemovalStatus TRemovalFolder::Inspect(std::string_view name, RRemovalEntry& entry) const {
  const std::string n(name);
  struct stat st;
  if (fstatat(Fd(handle_), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return StatusOf(errno);
  entry.Name = n;
  entry.Kind = KindOfStatMode(st.st_mode);
  entry.Identity = entry.Kind == EntryKind::Folder ? NodeIdentityOf(st) : RNodeIdentity{};
  return {};
}

TRemovalFolder TRemovalFolder::OpenChild(std::string_view name, const RNodeIdentity* expected,
                                         RRemovalStatus& status) const {
  const std::string n(name);
  const int fd = openat(Fd(handle_), n.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd < 0) {
    status = StatusOf(errno);
    return {};
  }
  TRemovalFolder child(fd);
  if (expected != nullptr) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
      status = StatusOf(errno);
      return {};
    }
    if (!(NodeIdentityOf(st) == *expected)) {
      status = StatusOf(ENOTDIR);
      return {};
    }
  }
  status = {};
  return child;
}

RRemovalStatus TRemovalFolder::RemoveFile(std::string_view name, const RFileIdentity* expected,
                                          std::uint64_t* removedBytes) const {
  const std::string n(name);
  std::uint64_t bytes = 0;
  if (expected != nullptr || removedBytes != nullptr) {
    // Looked at through this very folder just before it goes: what changed stays.
    struct stat st;
    if (fstatat(Fd(handle_), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return StatusOf(errno);
    if (S_ISDIR(st.st_mode)) return StatusOf(EISDIR);
    if (expected != nullptr && !(FileIdentityOf(st) == *expected))
      return {ERemovalOutcome::Different, "not the version expected"};
    if (S_ISREG(st.st_mode)) bytes = static_cast<std::uint64_t>(st.st_size);
  }
  if (unlinkat(Fd(handle_), n.c_str(), 0) != 0) return StatusOf(errno);
  if (removedBytes != nullptr) *removedBytes = bytes;
  return {};
}

// The kernel removes only an empty folder: entries still inside give NotEmpty, and a file now
// under this name gives Changed.
RRemovalStatus TRemovalFolder::RemoveFolder(std::string_view name) const {
  const std::string n(name);
  return StatusOf(unlinkat(Fd(handle_), n.c_str(), AT_REMOVEDIR) != 0 ? errno : 0);
}

}  // namespace zelvar
