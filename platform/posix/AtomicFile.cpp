#include "platform/AtomicFile.h"

#include "core/FolderPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace zelvar {
namespace {

RWriteResult Failure(const std::string& what, const std::string& path) {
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

}  // namespace

std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::string name = FileNameOf(path);
  return path.substr(0, path.size() - name.size()) + "." + name + ".zelvar-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

RWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // A new file gets the user's umask like any other program's; a replaced one keeps its bits.
  struct stat existing {};
  const bool replacing = stat(path.c_str(), &existing) == 0;

  const std::string temp = TemporaryNameBeside(path);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
  if (fd < 0) return Failure("cannot create", temp);
  auto fail = [&](const char* what) {
    RWriteResult r = Failure(what, temp);
    close(fd);
    unlink(temp.c_str());
    return r;
  };
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (replacing && fchmod(fd, existing.st_mode & 07777) != 0) return fail("cannot set the permissions of");
  if (fsync(fd) != 0) return fail("cannot flush");
  if (close(fd) != 0) {
    RWriteResult r = Failure("cannot close", temp);
    unlink(temp.c_str());
    return r;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    RWriteResult r = Failure("cannot replace", path);
    unlink(temp.c_str());
    return r;
  }
  FlushFolderOf(path);
  return {true, {}, {}};
}

RWriteResult ReplaceWithFlushed(const std::string& temporary, const std::string& target) {
  const int fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open", temporary);
  if (fsync(fd) != 0) {
    RWriteResult r = Failure("cannot flush", temporary);
    close(fd);
    return r;
  }
  close(fd);
  if (rename(temporary.c_str(), target.c_str()) != 0) return Failure("cannot replace", target);
  FlushFolderOf(target);
  return {true, {}, {}};
}

}  // namespace zelvar
