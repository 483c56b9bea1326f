// Putting restored entries in place below a root the program chose. Each folder below the
// root is opened without following a link (and made when missing), so an entry can never
// be led outside the root by a link on its way, whether the link was there before or an
// archive brought it. A file is written to a temporary name beside its target and renamed
// over it, with its mode and time; a link is made as a link, the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvar {

using TPlacePath = std::vector<std::string>;  // components below the root, the last one the entry

enum class EPlacedKind : std::uint8_t { Missing, File, Folder, Link, Other };

struct RPlacedState {
  EPlacedKind Kind = EPlacedKind::Missing;
  std::uint64_t Size = 0;
  std::uint32_t Mode = 0;  // type and permission bits
  std::string LinkTarget;
  std::string Error;  // set when the place cannot be reached (a link or a file on the way)
};

// What is at the place now. A folder on the way that is missing gives Missing.
RPlacedState InspectPlace(const std::string& root, const TPlacePath& path);
// The CRC-32 of the file at the place; none when it cannot be read.
std::optional<std::uint32_t> ChecksumAtPlace(const std::string& root, const TPlacePath& path);

// One file being written. Destroyed before Commit, it leaves nothing behind.
class TPlacedFile {
 public:
  // Makes the missing folders on the way and starts the temporary file; null with error
  // set when that fails.
  static std::unique_ptr<TPlacedFile> Begin(const std::string& root, const TPlacePath& path, std::string& error);
  ~TPlacedFile();
  TPlacedFile(const TPlacedFile&) = delete;
  TPlacedFile& operator=(const TPlacedFile&) = delete;

  bool Write(const char* data, std::size_t size, std::string& error);
  // Gives the file its permission bits and time and renames it into place;
  // without replace an entry already there is never replaced.
  bool Commit(std::uint32_t mode, std::optional<std::int64_t> modifiedNs, bool replace, std::string& error);

 private:
  TPlacedFile(int folder, std::string name, std::string temporary, int file);
  int folder_;
  std::string name_;
  std::string temporary_;
  int file_;
  bool committed_ = false;
};

// Makes a link with the given target (and its own time), replacing what is there only
// when replace is set; the missing folders on the way are made.
bool PlaceLink(const std::string& root, const TPlacePath& path, const std::string& target,
               std::optional<std::int64_t> modifiedNs, bool replace, std::string& error);
// Makes the folder and the missing ones on the way.
bool PlaceFolder(const std::string& root, const TPlacePath& path, std::string& error);

}  // namespace zelvar
