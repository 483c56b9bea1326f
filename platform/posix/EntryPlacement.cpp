/*
 * Puts files, links and folders below a root and examines what is there, without passing through a
 * link below that root. Each operation begins with OpenParent, which walks down by descriptors and
 * gives the folder that holds the entry; the work after that uses names relative to this
 * descriptor, so a folder swapped later in the path cannot redirect it. Files and links are made
 * under a temporary name and renamed at the end. A file goes through Begin, then Write as often as
 * needed, then Commit; if the object goes away uncommitted, the temporary file is removed.
 */
#include "platform/EntryPlacement.h"

#include "core/Crc32.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zelvar {
namespace {

// Reads errno, so it must follow the failed call directly.
std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes a folder descriptor when it leaves scope.
class TFolderFd {
 public:
  // -1 stands for holding nothing.
  explicit TFolderFd(int fd = -1) : fd_(fd) {}
  ~TFolderFd() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  TFolderFd(const TFolderFd&) = delete;
  TFolderFd& operator=(const TFolderFd&) = delete;
  int Get() const { return fd_; }
  // Hands the descriptor to the caller, leaving nothing for the destructor to close.
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// A name has to stay exactly one step below its folder: "a/b" and ".." are refused, "..a" is
// allowed.
bool SafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The folder that holds the entry, reached from root one component at a time and never
// through a link; missing folders are made when make is set. -1 with error otherwise; a
// missing folder without make leaves error empty.
int OpenParent(const std::string& root, const TPlacePath& path, bool make, std::string& error) {
  error.clear();
  if (path.empty()) {
    error = "no name below the root";
    return -1;
  }
  // All names are checked before any folder is made, so a bad last name leaves no new folders
  // behind.
  for (const std::string& part : path)
    if (!SafeName(part)) {
      error = "the name \"" + part + "\" may not be written";
      return -1;
    }
  // The root is the program's choice: a link there is followed.
  TFolderFd folder(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) {
    // When only looking, a missing root is the same as a missing entry and no error.
    if (errno != ENOENT || make) error = Reason("cannot open " + root);
    return -1;
  }
  std::string reached = root;
  // The last name is left to the caller: for a, b, c.txt this opens a, then b. A path of one name
  // gives the root itself.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const std::string& part = path[i];
    reached += "/" + part;
    int next = openat(folder.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      if (!make) return -1;
      // EEXIST is accepted because another process may have made the folder in the meantime; the
      // openat below decides whether it is one.
      if (mkdirat(folder.Get(), part.c_str(), 0777) != 0 && errno != EEXIST) {
        error = Reason("cannot make the folder " + reached);
        return -1;
      }
      next = openat(folder.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      error = errno == ELOOP || errno == ENOTDIR ? reached + " is a link or a file, not a folder"
                                                 : Reason("cannot open " + reached);
      return -1;
    }
    // The parent is closed only now, as it was needed to open the child.
    folder.Reset(next);
  }
  return folder.Release();
}

// With fd given, the time goes to that open file and name serves only the message, which lets
// Commit pass the final name before the rename. With -1 it goes to name in folder, to a link
// itself and not to its target.
bool SetTime(int folder, const std::string& name, std::optional<std::int64_t> modifiedNs, int fd, std::string& error) {
  if (!modifiedNs) return true;
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(*modifiedNs / 1000000000);
  times[1].tv_nsec = static_cast<long>(*modifiedNs % 1000000000);
  // Division rounds towards zero, but tv_nsec may not be negative: -1500000000 gives -1 s and
  // -500000000 ns, which becomes -2 s and 500000000 ns.
  if (times[1].tv_nsec < 0) {
    times[1].tv_nsec += 1000000000;
    --times[1].tv_sec;
  }
  const int result = fd >= 0 ? futimens(fd, times) : utimensat(folder, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
  if (result != 0) error = Reason("cannot set the time of " + name);
  return result == 0;
}

// Renames temporary over name in folder; without replace only when nothing is there.
bool MoveIntoPlace(int folder, const std::string& temporary, const std::string& name, bool replace,
                   std::string& error) {
  // The system checks and moves in one step, so no file can appear in between and be overwritten.
  const int result = replace ? renameat(folder, temporary.c_str(), folder, name.c_str())
                             : renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
  if (result != 0) error = errno == EEXIST ? name + " is already there" : Reason("cannot put " + name + " in place");
  return result == 0;
}

}  // namespace

RPlacedState InspectPlace(const std::string& root, const TPlacePath& path) {
  RPlacedState state;
  // A missing folder on the way leaves Error empty, as does a missing entry below; other failures
  // to reach or examine the entry fill it.
  TFolderFd folder(OpenParent(root, path, false, state.Error));
  if (folder.Get() < 0) return state;
  struct stat st {};
  if (fstatat(folder.Get(), path.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) state.Error = Reason("cannot examine " + path.back());
    return state;
  }
  state.Mode = st.st_mode;
  state.Size = static_cast<std::uint64_t>(st.st_size);
  if (S_ISREG(st.st_mode)) {
    state.Kind = EPlacedKind::File;
  } else if (S_ISDIR(st.st_mode)) {
    state.Kind = EPlacedKind::Folder;
  } else if (S_ISLNK(st.st_mode)) {
    state.Kind = EPlacedKind::Link;
    // readlinkat adds no NUL and returns the length, to which the string is cut.
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlinkat(folder.Get(), path.back().c_str(), target.data(), target.size());
    if (n >= 0) target.resize(static_cast<std::size_t>(n));
    state.LinkTarget = n >= 0 ? target : std::string();
  } else {
    state.Kind = EPlacedKind::Other;
  }
  return state;
}

// Every failure gives nullopt, a missing file or a link in its place included. An empty file gives
// the starting value 0.
std::optional<std::uint32_t> ChecksumAtPlace(const std::string& root, const TPlacePath& path) {
  std::string error;
  TFolderFd folder(OpenParent(root, path, false, error));
  if (folder.Get() < 0) return std::nullopt;
  TFolderFd file(openat(folder.Get(), path.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  std::uint32_t crc = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(file.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return crc;
    // The checksum so far goes back in with each block, so the file is never held in memory as a
    // whole.
    crc = Crc32(crc, buffer, static_cast<std::size_t>(n));
  }
}

// Takes over both descriptors; the destructor closes them.
TPlacedFile::TPlacedFile(int folder, std::string name, std::string temporary, int file)
    : folder_(folder), name_(std::move(name)), temporary_(std::move(temporary)), file_(file) {}

TPlacedFile::~TPlacedFile() {
  if (file_ >= 0) close(file_);
  // Needs folder_, which is therefore closed last.
  if (!committed_) unlinkat(folder_, temporary_.c_str(), 0);
  close(folder_);
}

std::unique_ptr<TPlacedFile> TPlacedFile::Begin(const std::string& root, const TPlacePath& path, std::string& error) {
  const int folder = OpenParent(root, path, true, error);
  if (folder < 0) return nullptr;
  const std::string temporary = TemporaryNameBeside(path.back());
  // O_EXCL refuses a name already in use, and 0600 keeps others out until Commit sets the final
  // permissions.
  const int file = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) {
    error = Reason("cannot create a temporary file for " + path.back());
    // The descriptor is a plain int here because the new object is to own it, so this path closes
    // it by hand.
    close(folder);
    return nullptr;
  }
  return std::unique_ptr<TPlacedFile>(new TPlacedFile(folder, path.back(), temporary, file));
}

// Repeats until all bytes are taken, as write may accept only a part. After false the object is to
// be dropped, not committed, since data may be missing.
bool TPlacedFile::Write(const char* data, std::size_t size, std::string& error) {
  while (size > 0) {
    const ssize_t n = write(file_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot write " + name_);
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool TPlacedFile::Commit(std::uint32_t mode, std::optional<std::int64_t> modifiedNs, bool replace, std::string& error) {
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type: 0100755 becomes
  // 0755.
  if (fchmod(file_, static_cast<mode_t>(mode & 07777)) != 0) {
    error = Reason("cannot set the permissions of " + name_);
    return false;
  }
  // Comes after the last write, which would otherwise renew the time.
  if (!SetTime(folder_, name_, modifiedNs, file_, error)) return false;
  // No flush per file: thousands of them would take minutes, and the archive stays, so a
  // restore cut short by a crash is simply run again. The rename still never shows a
  // half-written file.
  const int file = std::exchange(file_, -1);
  // file_ is already -1, so the destructor does not close the descriptor again, whatever close
  // returns.
  if (close(file) != 0) {
    error = Reason("cannot close " + name_);
    return false;
  }
  if (!MoveIntoPlace(folder_, temporary_, name_, replace, error)) return false;
  // Until this is set, each early return leaves the temporary file to the destructor.
  committed_ = true;
  return true;
}

bool PlaceLink(const std::string& root, const TPlacePath& path, const std::string& target,
               std::optional<std::int64_t> modifiedNs, bool replace, std::string& error) {
  TFolderFd folder(OpenParent(root, path, true, error));
  if (folder.Get() < 0) return false;
  const std::string temporary = TemporaryNameBeside(path.back());
  // symlinkat cannot replace an existing name, so links take the way over a temporary name too.
  // The target is stored as given and need not exist.
  if (symlinkat(target.c_str(), folder.Get(), temporary.c_str()) != 0) {
    error = Reason("cannot make the link " + path.back());
    return false;
  }
  // A link has no descriptor here, so -1 makes SetTime go by name.
  if (!SetTime(folder.Get(), temporary, modifiedNs, -1, error) ||
      !MoveIntoPlace(folder.Get(), temporary, path.back(), replace, error)) {
    unlinkat(folder.Get(), temporary.c_str(), 0);
    return false;
  }
  return true;
}

// No temporary name is needed, as an empty folder has no half-written state. A folder that is
// already there is accepted unchanged.
bool PlaceFolder(const std::string& root, const TPlacePath& path, std::string& error) {
  TFolderFd folder(OpenParent(root, path, true, error));
  if (folder.Get() < 0) return false;
  if (mkdirat(folder.Get(), path.back().c_str(), 0777) == 0) return true;
  struct stat st {};
  // errno is tested before fstatat can change it. A link to a folder does not count as one, since
  // it is not followed.
  if (errno == EEXIST && fstatat(folder.Get(), path.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(st.st_mode))
    return true;
  error = path.back() + " cannot be made a folder";
  return false;
}

}  // namespace zelvar
