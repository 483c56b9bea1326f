// Reading folders for the scan: entries in file-system order with the type the directory
// read reports, sizes only when asked, and never through a symbolic link.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace zelvar {

enum class EntryKind : std::uint8_t {
  File,    // a regular file
  Folder,  // a real folder, never a link to one
  Link,    // a symbolic link, whatever it points at
  Other,   // a device, pipe or socket
};

struct RDirEntry {
  std::string Name;
  EntryKind Kind = EntryKind::File;
  std::int64_t Size = -1;  // -1 until known
};

// One open folder. Move-only; closes the folder when destroyed.
class TDirectoryReader {
 public:
  enum class StartLink { Refuse, Follow };

  // Opens path (with or without the trailing separator). With StartLink::Refuse a path
  // whose last component is a symbolic link does not open.
  static TDirectoryReader Open(const std::string& path, StartLink startLink = StartLink::Refuse);

  TDirectoryReader() = default;
  TDirectoryReader(TDirectoryReader&& other) noexcept;
  TDirectoryReader& operator=(TDirectoryReader&& other) noexcept;
  TDirectoryReader(const TDirectoryReader&) = delete;
  TDirectoryReader& operator=(const TDirectoryReader&) = delete;
  ~TDirectoryReader();

  bool IsOpen() const { return handle_ != nullptr; }
  // The next entry other than "." and ".."; false at the end or on a read error.
  bool Next(RDirEntry& entry);
  // Why the folder could not be opened or read to its end, when it was there to be read:
  // a folder that vanished, is no folder or is a refused link gives none.
  std::error_code ReadError() const { return readError_; }
  // A subfolder of this one by name; never follows a link, even one swapped in after Next.
  TDirectoryReader OpenChild(std::string_view name) const;
  // The entry's size in bytes: one query on first use, 0 for anything but a regular file
  // (a link's own size is not content), 0 when the entry vanished.
  std::int64_t SizeOf(RDirEntry& entry) const;

 private:
  explicit TDirectoryReader(void* handle, std::error_code readError = {}) : handle_(handle), readError_(readError) {}
  void Close();
  void* handle_ = nullptr;
  std::error_code readError_;
};

enum class PathKind : std::uint8_t { Missing, File, Folder, Link, Other };

// What the last component of path is, without following a link there (a trailing
// separator is ignored, so "dir/" names "dir" itself).
PathKind KindOfPath(const std::string& path);
// True when path, following links, is a folder.
bool FolderExistsFollowing(const std::string& path);
// Size of a regular file (not following a link); 0 for other kinds, -1 when missing.
std::int64_t FileSizeOf(const std::string& path);
// True when the folder is the root of a mounted file system ("/" included).
bool IsMountPoint(const std::string& folder);

}  // namespace zelvar
