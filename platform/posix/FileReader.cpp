/*
 * Examines a path without following a final link, and reads regular files through a descriptor.
 * InspectEntry gathers kind, identity, mode and link text by path, while TFileReader answers from
 * the file it has open, even if the path is replaced later. System errors come back as a reason
 * text.
 */
#include "platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "platform/posix/StatFacts.h"

namespace zelvar {
namespace {

std::string ReasonOf(int error) { return std::generic_category().message(error); }

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// The link's text, read between two looks at the link: a link replaced meanwhile is no
// text of the link that was looked at.
bool ReadLinkText(const std::string& path, const struct stat& before, std::string& text, std::string& reason) {
  std::string buffer(static_cast<std::size_t>(before.st_size) + 1, '\0');
  for (;;) {
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      reason = ReasonOf(errno);
      return false;
    }
    // A full buffer may mean the text was cut, so only a shorter result counts. With a size of 10
    // the buffer has 11 bytes: 10 read is complete, 11 read means another try with 22.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  struct stat after {};
  if (lstat(path.c_str(), &after) != 0 || !(FileIdentityOf(after) == FileIdentityOf(before))) {
    reason = "changed while it was read";
    return false;
  }
  text = std::move(buffer);
  return true;
}

}  // namespace

// Missing leaves reason untouched; Failed sets it. Facts may be partly filled when the link text
// could not be read.
EntryStatus InspectEntry(const std::string& path, REntryFacts& facts, std::string& reason) {
  struct stat st {};
  if (path.empty() || lstat(path.c_str(), &st) != 0) {
    const int error = path.empty() ? ENOENT : errno;
    if (error == ENOENT || error == ENOTDIR) return EntryStatus::Missing;
    reason = ReasonOf(error);
    return EntryStatus::Failed;
  }
  facts.Kind = KindOfStatMode(st.st_mode);
  facts.Identity = FileIdentityOf(st);
  facts.Mode = static_cast<std::uint32_t>(st.st_mode) & 07777u;
  facts.LinkText.clear();
  if (facts.Kind == EntryKind::Link && !ReadLinkText(path, st, facts.LinkText, reason)) return EntryStatus::Failed;
  return EntryStatus::Ok;
}

TFileReader TFileReader::Open(const std::string& path, std::string& reason, Link link) {
  // Not blocking: a pipe put in the file's place must not hold the reader.
  const int flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (link == Link::Refuse ? O_NOFOLLOW : 0);
  const int fd = path.empty() ? -1 : open(path.c_str(), flags);
  if (fd < 0) {
    const int error = path.empty() ? ENOENT : errno;
    reason = error == ELOOP ? std::string("is a link") : ReasonOf(error);
    return {};
  }
  TFileReader reader(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    reason = ReasonOf(errno);
    return {};
  }
  // The check is made on the open descriptor, so it holds for the very file that will be read.
  if (!S_ISREG(st.st_mode)) {
    reason = "is not a regular file";
    return {};
  }
  return reader;
}

void TFileReader::Close() {
  if (handle_ != -1) close(Fd(handle_));
  // Makes a second Close do nothing.
  handle_ = -1;
}

bool TFileReader::Identity(RFileIdentity& identity, std::string& reason) const {
  struct stat st {};
  if (fstat(Fd(handle_), &st) != 0) {
    reason = ReasonOf(errno);
    return false;
  }
  identity = FileIdentityOf(st);
  return true;
}

// Returns the bytes read, possibly fewer than size, 0 at the end of the file, or -1 with a reason.
std::int64_t TFileReader::Read(void* data, std::size_t size, std::string& reason) {
  for (;;) {
    const ssize_t n = read(Fd(handle_), data, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    reason = ReasonOf(errno);
    return -1;
  }
}

// Positions count from the start. One beyond the end is accepted, and the next Read there returns
// 0.
bool TFileReader::Seek(std::uint64_t position, std::string& reason) {
  if (lseek(Fd(handle_), static_cast<off_t>(position), SEEK_SET) < 0) {
    reason = ReasonOf(errno);
    return false;
  }
  return true;
}

}  // namespace zelvar
