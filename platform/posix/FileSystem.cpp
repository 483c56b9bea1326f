/*
 * Turns POSIX file calls into the results the rest of the program uses: facts about a path,
 * changes to the tree, path text and an open file. Facts by path and facts by descriptor pass
 * through the same stat conversion, so size, time and identity from either can be compared. Calls
 * that take an error code clear it first and fill it from errno when the system call fails. The
 * path functions work on text alone, except where a relative path needs the working folder.
 */
#include "platform/FileSystem.h"

#include "core/FolderPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace zelvar {
namespace {

// errno lasts only until another library call changes it, so this has to run straight after the
// failing call.
std::error_code LastError() { return {errno, std::generic_category()}; }

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::File;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISLNK(mode)) return PathKind::Link;
  return PathKind::Other;
}

RPathFacts FactsOfStat(const struct stat& st) {
  RPathFacts facts;
  facts.Kind = KindOfMode(st.st_mode);
  // A folder, link or device counts as 0 bytes, since st_size means something else for each of
  // them.
  facts.Size = facts.Kind == PathKind::File ? static_cast<std::uint64_t>(st.st_size) : 0;
  // Nanoseconds since 1970: 2 s and 5 ns give 2000000005. The cast comes before the multiplication
  // so that the product is computed in 64 bits.
  facts.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  // Keeps the permission bits with setuid, setgid and sticky, and drops the file type: 0100644
  // becomes 0644.
  facts.Mode = st.st_mode & 07777;
  // Looks at the owner's write bit alone, not at whether this process may write: 0444 is
  // read-only, 0644 is not.
  facts.ReadOnly = (st.st_mode & S_IWUSR) == 0;
  // Inode numbers are unique only within one file system, so the device belongs to the identity.
  facts.Identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return facts;
}

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

RPathFacts FactsOfPath(const std::string& path, LinkRule links) {
  struct stat st {};
  // With a trailing slash lstat would follow a link to its folder, and LinkRule::Own would not
  // hold.
  const std::string name = WithoutTrailingSeparators(path);
  if (name.empty()) return {};
  const int rc = links == LinkRule::Own ? lstat(name.c_str(), &st) : stat(name.c_str(), &st);
  if (rc != 0) {
    RPathFacts missing;
    // A path that is not there is an answer, not an error: Error is set only when the look itself
    // failed, for example for lack of permission.
    if (errno != ENOENT && errno != ENOTDIR) missing.Error = LastError();
    return missing;
  }
  return FactsOfStat(st);
}

std::optional<std::string> LinkTargetOf(const std::string& path, std::error_code& error) {
  error.clear();
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink(WithoutTrailingSeparators(path).c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      error = LastError();
      return std::nullopt;
    }
    // readlink cuts a long target silently and adds no terminator. A completely filled buffer may
    // therefore hold a cut text, and the read is repeated with twice the room.
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> RealPath(const std::string& path, std::error_code& error) {
  error.clear();
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    error = LastError();
    return std::nullopt;
  }
  std::string text(real);
  free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own allocation
  return text;
}

// Works from the top down by recursion: for "/a/b/c" with only "/a" present, the inner call makes
// "/a/b" and then this one makes "c". A link to a folder counts as a folder.
bool CreateFolders(const std::string& path, std::error_code& error) {
  error.clear();
  const std::string folder = WithoutTrailingSeparators(path);
  if (folder.empty()) return false;
  if (FactsOfPath(folder, LinkRule::Follow).Kind == PathKind::Folder) return true;
  const auto slash = folder.rfind('/');
  // The recursion ends at a name directly under the root or at one without a slash, which is made
  // in the working folder.
  if (slash != std::string::npos && slash > 0 && !CreateFolders(folder.substr(0, slash), error)) return false;
  // Another process may create the folder after the check above; EEXIST is then success, provided
  // that a folder is what stands there.
  if (mkdir(folder.c_str(), 0777) != 0 && !(errno == EEXIST && DirectoryExists(folder))) {
    error = LastError();
    return false;
  }
  return true;
}

// The goal is that the path is gone, so a path already missing is success. A folder must be empty,
// because rmdir does not descend.
bool RemovePath(const std::string& path, std::error_code& error) {
  error.clear();
  const std::string name = WithoutTrailingSeparators(path);
  const RPathFacts facts = FactsOfPath(name);
  if (facts.Kind == PathKind::Missing) {
    error = facts.Error;
    return !facts.Error;
  }
  const int rc = facts.Kind == PathKind::Folder ? rmdir(name.c_str()) : unlink(name.c_str());
  // ENOENT here means that someone else removed it after the look, which is just as good.
  if (rc != 0 && errno != ENOENT) {
    error = LastError();
    return false;
  }
  return true;
}

// An existing target file is replaced in one step. Source and target must be on the same file
// system, or rename fails with EXDEV.
bool RenamePath(const std::string& from, const std::string& to, std::error_code& error) {
  error.clear();
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  error = LastError();
  return false;
}

bool SetPermissionBits(const std::string& path, std::uint32_t mode, std::error_code& error) {
  error.clear();
  if (chmod(path.c_str(), static_cast<mode_t>(mode & 07777)) == 0) return true;
  error = LastError();
  return false;
}

// The result ends in a slash, so a name can be appended directly; it is empty when the working
// folder cannot be read.
std::string CurrentFolder() {
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data());
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool IsAbsolutePath(std::string_view path) { return path.starts_with('/'); }

// An absolute second part wins over the base: "/a" with "b" gives "/a/b", with "/c" gives "/c".
std::string JoinPath(std::string_view base, std::string_view relative) {
  if (IsAbsolutePath(relative) || base.empty()) return std::string(relative);
  std::string joined(base);
  if (joined.back() != '/') joined += '/';
  joined += relative;
  return joined;
}

// Resolves "." and ".." in the text without asking the disk, so "/a/link/.." is "/a/" wherever the
// link leads. From "/home/u/", "../x/./y" becomes "/home/x/y".
std::string AbsolutePath(const std::string& path) {
  // These forms can only name a folder, and the result shows that with a trailing slash: "/a/b/.."
  // becomes "/a/".
  const bool folder = path.empty() || path.ends_with('/') || path == "." || path.ends_with("/.") || path == ".." ||
                      path.ends_with("/..");
  const std::string joined = IsAbsolutePath(path) ? path : JoinPath(CurrentFolder(), path);
  if (!IsAbsolutePath(joined)) return path;  // the working folder is not known
  // The parts are views into joined, which must stay unchanged until out is built.
  std::vector<std::string_view> parts;
  const std::string_view text(joined);
  for (std::size_t pos = 1; pos <= text.size();) {
    std::size_t end = text.find('/', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(pos, end - pos);
    if (part == "..") {
      // The root is its own parent: "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out = "/";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  if (folder && out.back() != '/') out += '/';
  return out;
}

TFile TFile::Open(const std::string& path, Access access, std::error_code& error) {
  error.clear();
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadOwn:
    // With O_NOFOLLOW the open fails when the last component is a link; links in the folders above
    // are still followed.
    case Access::ReadPinned: flags |= O_RDONLY | O_NOFOLLOW; break;
    case Access::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    // O_EXCL makes the existence check and the creation one step, so a file already there is never
    // overwritten.
    case Access::WriteNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
  }
  // Never open a pipe for reading in a way that blocks for good: non-blocking open, then
  // a regular file is read as usual.
  const bool reading = access == Access::Read || access == Access::ReadOwn || access == Access::ReadPinned;
  const int fd = open(path.c_str(), flags | (reading ? O_NONBLOCK : 0), 0666);
  if (fd < 0) {
    error = LastError();
    return {};
  }
  // Back to blocking mode, or a later read from a pipe without data would fail with EAGAIN instead
  // of waiting.
  if (reading) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return TFile(fd);
}

// May return fewer bytes than asked for; 0 means the end of the file. A read interrupted by a
// signal is repeated.
std::optional<std::size_t> TFile::Read(void* buffer, std::size_t size, std::error_code& error) {
  error.clear();
  for (;;) {
    const ssize_t n = read(Fd(handle_), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) break;
  }
  error = LastError();
  return std::nullopt;
}

// write may take only part of the data, so the rest is offered again. After a failure the file can
// already hold the first part.
bool TFile::Write(const void* data, std::size_t size, std::error_code& error) {
  error.clear();
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(Fd(handle_), bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, and trying again could loop forever, so it is reported
      // as an I/O error.
      error = n < 0 ? LastError() : std::make_error_code(std::errc::io_error);
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::uint64_t> TFile::Seek(std::int64_t offset, From from, std::error_code& error) {
  error.clear();
  const int whence = from == From::Start ? SEEK_SET : from == From::Current ? SEEK_CUR : SEEK_END;
  const off_t at = lseek(Fd(handle_), static_cast<off_t>(offset), whence);
  if (at < 0) {
    error = LastError();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(at);
}

bool TFile::SetSize(std::uint64_t size, std::error_code& error) {
  error.clear();
  if (ftruncate(Fd(handle_), static_cast<off_t>(size)) == 0) return true;
  error = LastError();
  return false;
}

// Asks the descriptor, so the facts stay those of the opened file even if its path is renamed or
// replaced.
RPathFacts TFile::Facts() const {
  struct stat st {};
  if (fstat(Fd(handle_), &st) != 0) {
    RPathFacts failed;
    failed.Error = LastError();
    return failed;
  }
  return FactsOfStat(st);
}

bool TFile::Flush(std::error_code& error) {
  error.clear();
  if (fsync(Fd(handle_)) == 0 || errno == EINVAL) return true;  // a pipe or device has nothing to flush
  error = LastError();
  return false;
}

// Marking the handle closed makes a second call do nothing; the system may by then have given the
// number to another file.
void TFile::Close() {
  if (handle_ != kClosed) close(Fd(handle_));
  handle_ = kClosed;
}

}  // namespace zelvar
