/*
 * Replaces files in one step: the new bytes go to a temporary file beside the target, are flushed,
 * and take the target's name by a rename, after which the folder is flushed. ReplaceWithFlushed
 * does the closing steps for a file that already exists, while WriteInPlace writes straight into
 * something that is neither a regular file nor a folder. Producers get their write function from
 * WriterTo, which keeps the first error for the caller to check afterwards. Temporary files of
 * processes that ended early are cleared by RemoveStaleTemporaryFiles.
 */
#include "platform/AtomicFile.h"

#include "core/FolderPath.h"
#include "platform/Process.h"
#include "platform/TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zelvar {
namespace {

RWriteResult Failure(const std::string& what, const std::string& path) {
  // Taken first, as building the message may change errno. For the same reason callers call
  // Failure before they close or unlink.
  const int code = errno;
  return {false, what + " " + path + ": " + std::strerror(code), std::error_code(code, std::generic_category())};
}

// The rename itself must reach the disk too.
void FlushFolderOf(const std::string& path) {
  const int dir = open(ContainingFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// Moves without replacing: renameat2 where the file system has it, else a hard link.
int RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // These two codes say that the call or its flag is not supported; others, such as EEXIST, are
  // the real answer and end the attempt.
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // link fails when the new name exists, so nothing is replaced. Until the unlink the file has
  // both names.
  if (link(from, to) != 0) return -1;
  unlink(from);
  return 0;
}

// Every byte of each piece, or false with the error kept in error.
TFileWrite WriterTo(int fd, int& error) {
  // error is held by reference, so the caller's variable must outlive the returned function. Once
  // it is set, later calls write nothing and return false.
  return [fd, &error](std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (error == 0 && left > 0) {
      // write may take only part: if 4096 of 10000 bytes go out, the next round offers the
      // remaining 5904.
      const ssize_t n = write(fd, data, left);
      if (n < 0) {
        // An interrupted call leaves error at 0 and is repeated; any other code ends the loop
        // through its condition.
        if (errno != EINTR) error = errno;
        continue;
      }
      data += n;
      left -= static_cast<size_t>(n);
    }
    return error == 0;
  };
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder, std::string_view targetName) {
  std::vector<std::string> removed;
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return removed;
  // The stream owns dir from here on.
  std::unique_ptr<DIR, int (*)(DIR*)> stream(fdopendir(dir), closedir);
  if (!stream) {
    // A failed fdopendir has not taken the descriptor over, so it is closed here.
    close(dir);
    return removed;
  }
  const std::int64_t self = CurrentProcessId();
  while (const dirent* entry = readdir(stream.get())) {
    const std::int64_t owner = TemporaryOwner(entry->d_name, targetName);
    // Files of this process or of another running one may still be in use by a write.
    if (owner <= 0 || owner == self || ProcessExists(owner)) continue;
    struct stat st {};
    if (fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dir, entry->d_name, 0) == 0) removed.emplace_back(entry->d_name);
  }
  return removed;
}

RWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // The lambda may drop write's result, because the error is also kept in writeError.
  return WriteFileAtomically(path, [bytes](const TFileWrite& write) { write(bytes); });
}

RWriteResult WriteFileAtomically(const std::string& path, const std::function<void(const TFileWrite&)>& produce,
                                 bool mayReplace) {
  // A new file gets the user's umask like any other program's; a replaced one keeps its bits.
  struct stat existing {};
  const bool replacing = mayReplace && stat(path.c_str(), &existing) == 0;

  const std::string temp = TemporaryNameBeside(path);
  // O_EXCL refuses a name that already exists, even a link. When replacing, 0600 keeps others out
  // of the content until fchmod sets the target's own bits.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
  if (fd < 0) return Failure("cannot create", temp);
  auto fail = [&](const char* what) {
    RWriteResult r = Failure(what, temp);
    close(fd);
    unlink(temp.c_str());
    return r;
  };
  int writeError = 0;
  try {
    produce(WriterTo(fd, writeError));
  } catch (...) {
    close(fd);
    unlink(temp.c_str());
    throw;
  }
  // Checked here because produce may have ignored a false from its write function.
  if (writeError != 0) {
    errno = writeError;
    return fail("cannot write");
  }
  // The mask drops the file type: 0100644 becomes 0644. It is done after writing, since a write
  // can clear the set-user-ID bit.
  if (replacing && fchmod(fd, existing.st_mode & 07777) != 0) return fail("cannot set the permissions of");
  // Must come before the rename, or a crash could leave the target's name on content that never
  // reached the disk.
  if (fsync(fd) != 0) return fail("cannot flush");
  // Does not go through fail, which would close the descriptor a second time.
  if (close(fd) != 0) {
    RWriteResult r = Failure("cannot close", temp);
    unlink(temp.c_str());
    return r;
  }
  const int moved = mayReplace ? rename(temp.c_str(), path.c_str()) : RenameNoReplace(temp.c_str(), path.c_str());
  if (moved != 0) {
    RWriteResult r = Failure(mayReplace ? "cannot replace" : "cannot create", path);
    unlink(temp.c_str());
    return r;
  }
  FlushFolderOf(path);
  return {true, {}, {}};
}

RWriteResult WriteInPlace(const std::string& path, const std::function<void(const TFileWrite&)>& produce) {
  // No O_CREAT: a device that vanished is never made a regular file in its place.
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open", path);
  struct stat st {};
  // Asked of the open descriptor, so the thing checked is the thing written to, whatever happens
  // to the path meanwhile.
  if (fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
    close(fd);
    // Set after close, which may change errno, so that Failure reports this code.
    errno = EEXIST;
    return Failure("will not write into", path);
  }
  int writeError = 0;
  try {
    produce(WriterTo(fd, writeError));
  } catch (...) {
    close(fd);
    throw;
  }
  if (writeError != 0) {
    close(fd);
    errno = writeError;
    return Failure("cannot write", path);
  }
  if (close(fd) != 0) return Failure("cannot close", path);
  return {true, {}, {}};
}

// The temporary file must be complete when this is called. On failure it stays where it is, and
// the caller decides what becomes of it.
RWriteResult ReplaceWithFlushed(const std::string& temporary, const std::string& target, bool mayReplace) {
  const int fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open", temporary);
  if (fsync(fd) != 0) {
    RWriteResult r = Failure("cannot flush", temporary);
    close(fd);
    return r;
  }
  close(fd);
  const int moved =
      mayReplace ? rename(temporary.c_str(), target.c_str()) : RenameNoReplace(temporary.c_str(), target.c_str());
  if (moved != 0) return Failure(mayReplace ? "cannot replace" : "cannot create", target);
  FlushFolderOf(target);
  return {true, {}, {}};
}

}  // namespace zelvar
