// Reading the files a backup takes, under exactly the names the scan and the removal see:
// a path's last component is taken as itself (a link is never followed), and on Windows
// through the long-path form, so no length limit applies and no name is rewritten
// ("note." stays "note.", "nul.txt" is a file, not the null device).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DirectoryWalker.h"
#include "platform/FileIdentity.h"

namespace zelvar {

enum class EntryStatus : std::uint8_t {
  Ok,
  Missing,  // nothing of that name (or a folder on the way is gone)
  Failed,   // there, but the system would not tell; the reason says why
};

// An entry as it is now, the entry itself and never what a link names.
struct REntryFacts {
  EntryKind Kind = EntryKind::Other;
  RFileIdentity Identity;  // a link's own
  std::uint32_t Mode = 0;  // POSIX permission bits (on Windows 0444 for a read-only entry, else 0644)
  std::string LinkText;    // a link's target as stored in it
};

// What path's last component is; for a link its text too. reason is set when Failed.
EntryStatus InspectEntry(const std::string& path, REntryFacts& facts, std::string& reason);

// One regular file opened for reading. Move-only; closes when destroyed.
class TFileReader {
 public:
  enum class Link : std::uint8_t { Refuse, Follow };
  // Opens the regular file at path; a folder, device or pipe there does not open, nor (with
  // Link::Refuse) a link. reason says why when it does not.
  static TFileReader Open(const std::string& path, std::string& reason, Link link = Link::Refuse);

  TFileReader() = default;
  TFileReader(TFileReader&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  TFileReader& operator=(TFileReader&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.handle_;
      other.handle_ = -1;
    }
    return *this;
  }
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  ~TFileReader() { Close(); }

  bool IsOpen() const { return handle_ != -1; }
  // The opened file as it is now.
  bool Identity(RFileIdentity& identity, std::string& reason) const;
  // Up to size bytes from the current position: the count read, 0 at the end, -1 on failure.
  std::int64_t Read(void* data, std::size_t size, std::string& reason);
  bool Seek(std::uint64_t position, std::string& reason);

 private:
  explicit TFileReader(std::intptr_t handle) : handle_(handle) {}
  void Close();
  std::intptr_t handle_ = -1;  // a descriptor here, a handle on Windows
};

}  // namespace zelvar
