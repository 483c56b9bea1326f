/*
 * Writes files, links and folders below a root folder, naming entries relative to open folder
 * descriptors once the root is open. A file goes through Begin, Write, Finish and Place in that
 * order: its bytes collect under a temporary name in the target folder, and a rename gives it the
 * final name. Links take the same route within one call. A TPlacedFile destroyed before Place has
 * succeeded removes its temporary, while SweepStaleTemporaries clears those whose owning process
 * no longer runs.
 */
#include "platform/EntryPlacement.h"

#include "core/Crc32.h"
#include "platform/AtomicFile.h"
#include "platform/EntryPlacementNative.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zelvar {

namespace placement {
namespace {

// The default code is errno as the call finds it, so call this straight after the failed system
// call. The flag is true only for a full disk or an exhausted quota.
RPlaceError Reason(const std::string& what, int code = errno) {
  return {what + ": " + std::strerror(code), code == ENOSPC || code == EDQUOT};
}

// Accepts a single path component: a slash or ".." would lead out of the open folder, and an
// embedded NUL would cut the name short once it is passed as a C string.
bool SafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// O_NOFOLLOW makes the open fail on a link standing where a folder is expected, so a walk cannot
// be led out of the tree.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

// The root itself may be a link, unlike the folders below it. With make false, a missing root
// gives a negative handle and leaves error untouched, so the caller can tell absent from
// unreadable.
THandle OpenRoot(const std::string& root, bool make, RPlaceError& error) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && make) {
    // A missing cache folder, say: made with its parents.
    if (std::error_code made; !CreateFolders(root, made)) {
      // CreateFolders reports through its error_code, so errno is not used here.
      error = Reason("cannot make the folder " + root, made.value());
      return kNoHandle;
    }
    fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0 && (errno != ENOENT || make)) error = Reason("cannot open " + root);
  return fd;
}

// Opens one folder level, creating it on request. Made is true only when this call created the
// folder; a missing folder with make false returns kNoHandle without an error text.
THandle OpenFolderBelow(THandle parent, const std::string& name, const std::string& shown, bool make, bool& made,
                        RPlaceError& error) {
  made = false;
  if (!SafeName(name)) {
    error = {"the name \"" + name + "\" may not be written", false};
    return kNoHandle;
  }
  const int at = static_cast<int>(parent);
  int next = openat(at, name.c_str(), kFolderFlags);
  if (next < 0 && errno == ENOENT) {
    if (!make) return kNoHandle;
    // EEXIST means something took the name since the failed open. That is no failure yet: the
    // second open decides whether it is a folder, and made stays false.
    if (mkdirat(at, name.c_str(), 0777) == 0)
      made = true;
    else if (errno != EEXIST) {
      error = Reason("cannot make the folder " + shown);
      return kNoHandle;
    }
    next = openat(at, name.c_str(), kFolderFlags);
  }
  if (next < 0)
    error = errno == ELOOP || errno == ENOTDIR ? RPlaceError{shown + " is a link or a file, not a folder", false}
                                               : Reason("cannot open " + shown);
  return next;
}

void CloseHandleOf(THandle handle) {
  if (handle >= 0) close(static_cast<int>(handle));
}

// AT_REMOVEDIR gives unlinkat the behaviour of rmdir, so a folder with anything in it stays and
// the result is false.
bool RemoveEmptyFolder(THandle parent, const std::string& name) {
  return unlinkat(static_cast<int>(parent), name.c_str(), AT_REMOVEDIR) == 0;
}

bool MoveEntry(THandle from, const std::string& name, THandle to, const std::string& toName, RPlaceError& error) {
  if (!SafeName(name) || !SafeName(toName)) {
    error = {"the name \"" + (SafeName(name) ? toName : name) + "\" may not be used", false};
    return false;
  }
  struct stat st {};
  if (fstatat(static_cast<int>(from), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    error = Reason("cannot examine " + name);
    return false;
  }
  // A rename would move a folder as readily as a file, so folders are turned away first.
  if (S_ISDIR(st.st_mode)) {
    error = {name + " is a folder", false};
    return false;
  }
  // The kernel checks the target and renames in one step, so an entry that appears at the last
  // moment is not overwritten.
  if (renameat2(static_cast<int>(from), name.c_str(), static_cast<int>(to), toName.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  error = errno == EEXIST ? RPlaceError{toName + " is already there", false} : Reason("cannot move " + name);
  return false;
}

bool RemoveFileEntry(THandle parent, const std::string& name, RPlaceError& error) {
  if (!SafeName(name)) {
    error = {"the name \"" + name + "\" may not be used", false};
    return false;
  }
  // unlinkat without AT_REMOVEDIR refuses a folder itself.
  if (unlinkat(static_cast<int>(parent), name.c_str(), 0) == 0) return true;
  error = Reason("cannot remove " + name);
  return false;
}

}  // namespace placement

using namespace placement;

namespace {

// Sets the modification time, given in nanoseconds since 1970, and succeeds at once when there is
// none to set. An open fd is preferred; with -1 the entry is found by name and a link is changed
// itself, not its target.
bool SetTime(int folder, const std::string& name, std::optional<std::int64_t> modifiedNs, int fd, RPlaceError& error) {
  if (!modifiedNs) return true;
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(*modifiedNs / 1000000000);
  times[1].tv_nsec = static_cast<long>(*modifiedNs % 1000000000);
  // Division rounds toward zero, but tv_nsec must lie in 0 to 999999999. For -1 ns the quotient is
  // 0 and the remainder -1, which becomes 999999999 ns in second -1.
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
                   RPlaceError& error) {
  // Both names lie in one folder, so the rename stays within a file system and readers see either
  // the old entry or the whole new one.
  const int result = replace ? renameat(folder, temporary.c_str(), folder, name.c_str())
                             : renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
  if (result != 0)
    error =
        errno == EEXIST ? RPlaceError{name + " is already there", false} : Reason("cannot put " + name + " in place");
  return result == 0;
}

}  // namespace

// A missing last component is an answer, not an error: the state keeps its defaults and gets no
// error text for it.
RPlacedState TPlaceRoot::Inspect(const TPlacePath& path) {
  RPlacedState state;
  RPlaceError error;
  const int folder = static_cast<int>(ParentOf(path, false, error));
  state.Error = error.Text;
  if (folder < 0) return state;
  struct stat st {};
  if (fstatat(folder, path.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) state.Error = Reason("cannot examine " + path.back()).Text;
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
    // The size of a link is the length of its text. readlinkat writes no terminator, so the string
    // is cut to the count it returns.
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlinkat(folder, path.back().c_str(), target.data(), target.size());
    if (n >= 0) target.resize(static_cast<std::size_t>(n));
    state.LinkTarget = n >= 0 ? target : std::string();
  } else {
    state.Kind = EPlacedKind::Other;
  }
  return state;
}

// Carries the CRC from one 64 KiB piece to the next; an empty file gives 0. A link, a missing file
// or a failed read gives no value, so a partial checksum is never returned.
std::optional<std::uint32_t> TPlaceRoot::Checksum(const TPlacePath& path) {
  RPlaceError error;
  const int folder = static_cast<int>(ParentOf(path, false, error));
  if (folder < 0) return std::nullopt;
  const int file = openat(folder, path.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::uint32_t crc = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(file, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(file);
      return n == 0 ? std::optional<std::uint32_t>(crc) : std::nullopt;
    }
    crc = Crc32(crc, buffer, static_cast<std::size_t>(n));
  }
}

std::unique_ptr<TPlacedFile> TPlaceRoot::Begin(const TPlacePath& path, RPlaceError& error) {
  const int folder = static_cast<int>(ParentOf(path, true, error));
  if (folder < 0) return nullptr;
  if (!SafeName(path.back())) {
    error = {"the name \"" + path.back() + "\" may not be written", false};
    return nullptr;
  }
  const std::string temporary = TemporaryNameBeside(path.back());
  // O_EXCL refuses a name already in use, so no existing file is written into. Mode 0600 keeps the
  // contents to the owner until Finish sets the real permissions.
  const int file = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) {
    error = Reason("cannot create a temporary file for " + path.back());
    return nullptr;
  }
  // The new object owns file and closes it, but only borrows folder, which must stay open until
  // the object is destroyed.
  return std::unique_ptr<TPlacedFile>(new TPlacedFile(folder, path.back(), temporary, file));
}

bool TPlaceRoot::PlaceLink(const TPlacePath& path, const std::string& target, std::optional<std::int64_t> modifiedNs,
                           bool replace, RPlaceError& error) {
  const int folder = static_cast<int>(ParentOf(path, true, error));
  if (folder < 0) return false;
  if (!SafeName(path.back())) {
    error = {"the name \"" + path.back() + "\" may not be written", false};
    return false;
  }
  const std::string temporary = TemporaryNameBeside(path.back());
  if (symlinkat(target.c_str(), folder, temporary.c_str()) != 0) {
    error = Reason("cannot make the link " + path.back());
    return false;
  }
  // The time is set before the rename, so the link appears complete under its final name. If
  // either step fails, the temporary is removed.
  if (!SetTime(folder, temporary, modifiedNs, -1, error) ||
      !MoveIntoPlace(folder, temporary, path.back(), replace, error)) {
    unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return true;
}

bool TPlaceRoot::PlaceFolder(const TPlacePath& path, RPlaceError& error) {
  return Folder(path, path.size(), true, error) != kNoHandle;
}

std::vector<std::string> TPlaceRoot::SweepStaleTemporaries(const TPlacePath& folderPath) {
  std::vector<std::string> removed;
  RPlaceError error;
  const int folder = static_cast<int>(Folder(folderPath, folderPath.size(), false, error));
  if (folder < 0) return removed;
  // A listing of its own: the kept descriptor's position is not this call's to move.
  const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return removed;
  // On success the stream takes over the descriptor and closedir closes it; only a failure leaves
  // it to be closed by hand.
  DIR* stream = fdopendir(listed);
  if (stream == nullptr) {
    close(listed);
    return removed;
  }
  const std::int64_t self = CurrentProcessId();
  while (const dirent* entry = readdir(stream)) {
    const std::int64_t owner = TemporaryOwner(entry->d_name, {});
    // Passes over names without a positive owner, this process's own temporaries, which may be in
    // use, and those of processes still running.
    if (owner <= 0 || owner == self || ProcessExists(owner)) continue;
    struct stat st {};
    if (fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      continue;
    if (unlinkat(folder, entry->d_name, 0) == 0) removed.emplace_back(entry->d_name);
  }
  closedir(stream);
  return removed;
}

// Copies a regular file with its time and permissions through the same temporary and rename as any
// placed file. An existing target is not replaced.
bool TPlaceRoot::Copy(const TPlacePath& from, const TPlacePath& to, RPlaceError& error) {
  const int folder = static_cast<int>(ParentOf(from, false, error));
  if (folder < 0) {
    // ParentOf can fail without a text, and a failed copy must still give its reason.
    if (error.Text.empty()) error.Text = "the folder of " + from.back() + " is not there";
    return false;
  }
  const int source = openat(folder, from.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) {
    error = Reason("cannot open " + from.back());
    return false;
  }
  struct stat st {};
  std::unique_ptr<TPlacedFile> file;
  if (fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = {from.back() + " is not a regular file", false};
  } else if ((file = Begin(to, error))) {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = read(source, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = Reason("cannot read " + from.back());
      if (n <= 0 || !file->Write(buffer, static_cast<std::size_t>(n), error)) break;
    }
  }
  close(source);
  // Returning here destroys file, which closes and removes the partly written temporary.
  if (!file || !error.Text.empty()) return false;
  const std::int64_t modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // The mask drops the set-user-ID, set-group-ID and sticky bits: 04755 becomes 0755.
  return file->Finish(st.st_mode & 0777, modifiedNs, error) && file->Place(false, error);
}

TPlacedFile::TPlacedFile(THandle folder, std::string name, std::string temporary, THandle file)
    : folder_(folder), name_(std::move(name)), temporary_(std::move(temporary)), file_(file) {}

// Covers every early exit: file_ is still open if Finish did not reach its close, and the
// temporary still exists unless Place succeeded.
TPlacedFile::~TPlacedFile() {
  if (file_ >= 0) close(static_cast<int>(file_));
  if (!placed_) unlinkat(static_cast<int>(folder_), temporary_.c_str(), 0);
}

bool TPlacedFile::Write(const char* data, std::size_t size, RPlaceError& error) {
  while (size > 0) {
    // A write may take only part of the data: if 40960 of 65536 bytes go out, the loop continues
    // with the other 24576.
    const ssize_t n = write(static_cast<int>(file_), data, size);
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

// Call it after the last Write, as it closes the file. The time is set after the data because a
// later write would change it again.
bool TPlacedFile::Finish(std::uint32_t mode, std::optional<std::int64_t> modifiedNs, RPlaceError& error) {
  const int file = static_cast<int>(file_);
  if (fchmod(file, static_cast<mode_t>(mode & 07777)) != 0) {
    error = Reason("cannot set the permissions of " + name_);
    return false;
  }
  if (!SetTime(static_cast<int>(folder_), name_, modifiedNs, file, error)) return false;
  // No flush per file: thousands of them would take minutes, and the archive stays, so a
  // restore cut short by a crash is simply run again. The rename still never shows a
  // half-written file.
  file_ = -1;
  // Closing can report a write error that was held back. With file_ already -1, the destructor
  // does not close the descriptor twice.
  if (close(file) != 0) {
    error = Reason("cannot write " + name_);
    return false;
  }
  return true;
}

bool TPlacedFile::Place(bool replace, RPlaceError& error) {
  // On failure placed_ stays false, so the destructor still removes the temporary.
  if (!MoveIntoPlace(static_cast<int>(folder_), temporary_, name_, replace, error)) return false;
  placed_ = true;
  return true;
}

}  // namespace zelvar
