#include "platform/DirectoryWalker.h"

#include "core/FolderPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstddef>

namespace zelvar {
namespace {

// The folder's descriptor and the records of its last directory read: the kernel's own
// buffer of entries, read with getdents64 (no DIR of the C library, so no fstat of its own
// for each folder opened).
struct Handle {
  static constexpr std::size_t kBufferBytes = 32 * 1024;
  int fd = -1;
  std::size_t at = 0;
  std::size_t end = 0;
  bool done = false;
  alignas(alignof(struct dirent64)) char buffer[kBufferBytes];
};

Handle* AsHandle(void* handle) { return static_cast<Handle*>(handle); }

void* HandleOf(int fd) {
  if (fd < 0) return nullptr;
  auto* handle = new Handle;  // the buffer is filled by the reads, never cleared
  handle->fd = fd;
  return handle;
}

// The reason a folder was not read, unless it is simply not there to read: gone, no
// folder, or a link the walk does not follow.
std::error_code ReadErrorOf(int error) {
  // A link refused by O_NOFOLLOW shows up as ELOOP or ENOTDIR. Others, such as EACCES, are passed
  // on.
  if (error == 0 || error == ENOENT || error == ENOTDIR || error == ELOOP) return {};
  return {error, std::generic_category()};
}

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Reading a folder need not write its access time: O_NOATIME where the system allows it
// (the folder's owner, or root), and the plain open once it has refused.
std::atomic<bool> gNoAtimeRefused{false};

template <class OpenFn>
int OpenFolder(const OpenFn& open, int flags) {
  if (!gNoAtimeRefused.load(std::memory_order_relaxed)) {
    const int fd = open(flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) return fd;
    gNoAtimeRefused.store(true, std::memory_order_relaxed);
  }
  return open(flags);
}

// A regular file's size relative to its open folder, 0 for anything else. statx asks for
// the type and size only; a system without it gets fstatat.
std::atomic<bool> gNoStatx{false};

std::int64_t SizeAt(int folder, const char* name) {
  if (!gNoStatx.load(std::memory_order_relaxed)) {
    struct statx st {};
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &st) == 0)
      return S_ISREG(st.stx_mode) ? static_cast<std::int64_t>(st.stx_size) : 0;
    if (errno != ENOSYS) return 0;
    gNoStatx.store(true, std::memory_order_relaxed);
  }
  struct stat st {};
  if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    return static_cast<std::int64_t>(st.st_size);
  return 0;
}

}  // namespace

TDirectoryReader TDirectoryReader::Open(const std::string& path, StartLink startLink) {
  if (path.empty()) return {};
  const int flags = kOpenFlags | (startLink == StartLink::Refuse ? O_NOFOLLOW : 0);
  const std::string folder = WithoutTrailingSeparators(path);
  const int fd = OpenFolder([&](int f) { return open(folder.c_str(), f); }, flags);
  const int error = fd < 0 ? errno : 0;
  return TDirectoryReader(HandleOf(fd), ReadErrorOf(error));
}

TDirectoryReader::TDirectoryReader(TDirectoryReader&& other) noexcept
    : handle_(other.handle_), readError_(other.readError_) {
  // The source is left closed: its Next returns false and its destructor does nothing.
  other.handle_ = nullptr;
}

TDirectoryReader& TDirectoryReader::operator=(TDirectoryReader&& other) noexcept {
  // On self-assignment, Close would destroy the very handle that is to be kept.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    readError_ = other.readError_;
    other.handle_ = nullptr;
  }
  return *this;
}

TDirectoryReader::~TDirectoryReader() { Close(); }

void TDirectoryReader::Close() {
  if (Handle* h = AsHandle(handle_)) {
    close(h->fd);
    delete h;
    handle_ = nullptr;
  }
}

bool TDirectoryReader::Next(RDirEntry& entry) {
  Handle* h = AsHandle(handle_);
  if (h == nullptr) return false;
  for (;;) {
    if (h->at >= h->end) {
      if (h->done) return false;
      const ssize_t read = getdents64(h->fd, h->buffer, sizeof h->buffer);
      if (read <= 0) {
        h->done = true;
        readError_ = ReadErrorOf(read < 0 ? errno : 0);
        return false;
      }
      h->at = 0;
      h->end = static_cast<std::size_t>(read);
    }
    const auto* d = reinterpret_cast<const struct dirent64*>(h->buffer + h->at);
    h->at += d->d_reclen;
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    entry.Name.assign(name);
    entry.Size = -1;
    switch (d->d_type) {
      case DT_REG: entry.Kind = EntryKind::File; break;
      case DT_DIR: entry.Kind = EntryKind::Folder; break;
      case DT_LNK: entry.Kind = EntryKind::Link; break;
      case DT_UNKNOWN: {
        // Some file systems do not report the type: the one query per entry is made now.
        struct stat st {};
        if (fstatat(h->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
          entry.Kind = EntryKind::File;
          entry.Size = 0;
        } else {
          entry.Kind = KindOfMode(st.st_mode);
          entry.Size = entry.Kind == EntryKind::File ? static_cast<std::int64_t>(st.st_size) : 0;
        }
        break;
      }
      default: entry.Kind = EntryKind::Other; break;
    }
    return true;
  }
}

TDirectoryReader TDirectoryReader::OpenChild(std::string_view name) const {
  Handle* h = AsHandle(handle_);
  if (h == nullptr || name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string child(name);
  const int fd = OpenFolder([&](int f) { return openat(h->fd, child.c_str(), f); }, kOpenFlags | O_NOFOLLOW);
  const int error = fd < 0 ? errno : 0;
  return TDirectoryReader(HandleOf(fd), ReadErrorOf(error));
}

std::int64_t TDirectoryReader::SizeOf(RDirEntry& entry) const {
  if (entry.Size >= 0) return entry.Size;
  entry.Size = 0;
  Handle* h = AsHandle(handle_);
  if (h == nullptr || entry.Kind != EntryKind::File) return entry.Size;
  entry.Size = SizeAt(h->fd, entry.Name.c_str());
  return entry.Size;
}

PathKind KindOfPath(const std::string& path) {
  struct stat st {};
  // Any failure of lstat gives Missing, a denied one too. A link counts as a link even when its
  // target is gone.
  if (path.empty() || lstat(WithoutTrailingSeparators(path).c_str(), &st) != 0) return PathKind::Missing;
  switch (KindOfMode(st.st_mode)) {
    case EntryKind::File: return PathKind::File;
    case EntryKind::Folder: return PathKind::Folder;
    case EntryKind::Link: return PathKind::Link;
    case EntryKind::Other: break;
  }
  return PathKind::Other;
}

bool FolderExistsFollowing(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a folder counts as a folder here, unlike in KindOfPath.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  // -1 when nothing can be examined, 0 for whatever is not a regular file, links included.
  if (path.empty() || lstat(WithoutTrailingSeparators(path).c_str(), &st) != 0) return -1;
  return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}

bool IsMountPoint(const std::string& folder) {
  const std::string path = WithoutTrailingSeparators(folder);
  struct stat self {};
  struct stat parent {};
  if (stat(path.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
  // For "/mnt/disk" this examines "/mnt/disk/..". The system resolves the dots, so for a link it
  // is the parent of the folder the link leads to.
  if (stat((path == "/" ? path : path + "/..").c_str(), &parent) != 0) return false;
  // A different device above, or the folder is its own parent (the root).
  return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

}  // namespace zelvar
