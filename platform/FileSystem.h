// The one road from the program's paths to the file system. Paths are UTF-8 text in the
// program's form ('/' between components; on Windows either separator, drive letters,
// shares and the long-path prefix are taken). Here they are the bytes the system takes;
// on Windows they become UTF-16 in the long-path form (\\?\), so Cyrillic, names over
// 260 characters, trailing dots and spaces and device names ("nul.txt") reach the very
// file the walker and the removal see. The portable layers use this, never
// std::filesystem or the standard file streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/DirectoryWalker.h"
#include "platform/TreeRemoval.h"

namespace zelvar {

// What a path judgement does with a link in the last component.
enum class LinkRule : std::uint8_t {
  Own,     // the link itself
  Follow,  // what it names
};

struct RPathFacts {
  PathKind Kind = PathKind::Missing;
  std::uint64_t Size = 0;       // bytes, for a regular file
  std::int64_t ModifiedNs = 0;  // last write, nanoseconds since 1970-01-01 UTC
  std::uint32_t Mode = 0;  // permission bits (on Windows from the read-only attribute: 0444/0666, folders 0555/0777)
  bool ReadOnly = false;   // the owner may not write it
  RNodeIdentity Identity;  // device and inode; volume serial and file id on Windows
  std::error_code Error;   // why the system did not tell, when the path may be there
};

// What is at path. Missing (without Error) when nothing is there.
RPathFacts FactsOfPath(const std::string& path, LinkRule links = LinkRule::Own);
// The kind following links: a link to a file is a File, a dangling link Missing.
PathKind KindOfPathFollowing(const std::string& path);
// Existence tests that follow links, as the system's file and folder tests do.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// True when a and b are the same entry (links followed); false when either is missing.
bool IsSameEntry(const std::string& a, const std::string& b);
// The text of a link (the link itself, not followed), in the program's form.
std::optional<std::string> LinkTargetOf(const std::string& path, std::error_code& error);

// The path with every link on it resolved and "." and ".." gone, in the program's form
// (on Windows the system's own spelling of each name); nullopt when it is not there.
std::optional<std::string> RealPath(const std::string& path, std::error_code& error);
// The same for as much of the path as is there, the rest joined to it with "." and ".."
// folded; a relative path is taken from the working folder first.
std::string WeaklyRealPath(const std::string& path);

// Makes the folder and the missing ones above it; true when it is a folder afterwards.
bool CreateFolders(const std::string& path, std::error_code& error);
// Removes a file, a link (never what it names) or an empty folder. True when nothing is
// there afterwards; a path that was never there is no error.
bool RemovePath(const std::string& path, std::error_code& error);
// Renames from to to, replacing a file at to.
bool RenamePath(const std::string& from, const std::string& to, std::error_code& error);
// Copies a regular file's bytes to to, replacing what is there.
bool CopyFileTo(const std::string& from, const std::string& to, std::error_code& error);
// Sets a file's permission bits (on Windows only the owner's write bit counts: the
// read-only attribute).
bool SetPermissionBits(const std::string& path, std::uint32_t mode, std::error_code& error);
// The entries of a folder other than "." and ".."; a link there is not followed.
std::vector<RDirEntry> ListFolder(const std::string& path, std::error_code& error);

// The working folder, with the separator; empty when the system does not tell.
std::string CurrentFolder();
// The system decides: here a leading '/'; on Windows "C:\..." or "C:/...", a share
// ("\\server\share", "//server/share") and the long-path forms ("\\?\C:\...",
// "\\?\UNC\..."). "C:name" and "\name" are relative to something, not absolute.
bool IsAbsolutePath(std::string_view path);
// relative below base (a folder path, with or without the separator); an absolute
// relative unchanged. On Windows "\x" goes to the root of base's drive and "C:x" to
// the root of drive C, the way a user who writes them means them.
std::string JoinPath(std::string_view base, std::string_view relative);
// A path made absolute against the working folder with "." and ".." folded (never above
// the root), in the program's form; empty text is the working folder. A folder path
// keeps its trailing separator.
std::string AbsolutePath(const std::string& path);

// One open file. Move-only; closed when destroyed.
class TFile {
 public:
  enum class Access : std::uint8_t {
    Read,        // an existing file, links followed
    ReadOwn,     // an existing file, refused when the last component is a link
    ReadPinned,  // as ReadOwn; while it is open no other program may write, rename or remove
                 // it (Windows; POSIX systems have no such lock)
    Write,       // created or emptied
    WriteNew,    // created; fails when anything is there
    ReadWrite,   // an existing file, for reading and writing in place
  };
  enum class From : std::uint8_t { Start, Current, End };

  static TFile Open(const std::string& path, Access access, std::error_code& error);

  TFile() = default;
  TFile(TFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }
  TFile& operator=(TFile&& other) noexcept;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  ~TFile() { Close(); }

  bool IsOpen() const { return handle_ != kClosed; }
  // Up to size bytes; 0 at the end; nullopt on a failure.
  std::optional<std::size_t> Read(void* buffer, std::size_t size, std::error_code& error);
  // All of the bytes, or false.
  bool Write(const void* data, std::size_t size, std::error_code& error);
  // The new position from the start.
  std::optional<std::uint64_t> Seek(std::int64_t offset, From from, std::error_code& error);
  bool SetSize(std::uint64_t size, std::error_code& error);
  // What the open file is (kind, size, time, identity).
  RPathFacts Facts() const;
  // The bytes on the disk before this returns.
  bool Flush(std::error_code& error);
  void Close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  explicit TFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = kClosed;
};

}  // namespace zelvar
