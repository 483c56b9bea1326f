// Putting restored entries in place below a root the program chose. Each folder below the
// root is opened once, without following a link (and made when missing), and kept open
// for the run, so an entry can never be led outside the root by a link on its way,
// whether the link was there before or an archive brought it. A file is written to a
// temporary name beside its target with its mode and time, and renamed over it only when
// the caller puts it in place; a link is made as a link, the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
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

// Why something could not be put in place: the system's own words, and whether the disk
// (or the user's quota) was full.
struct RPlaceError {
  std::string Text;
  bool DiskFull = false;
};

class TPlacedFile;

// One root and the folders below it that the run reached. Safe to use from several
// threads at once.
class TPlaceRoot {
 public:
  // Opened (and, with make, made) at first use; the root is the program's choice, so a
  // link there is followed.
  explicit TPlaceRoot(std::string root);
  ~TPlaceRoot();
  TPlaceRoot(const TPlaceRoot&) = delete;
  TPlaceRoot& operator=(const TPlaceRoot&) = delete;

  const std::string& Path() const { return root_; }

  // What is at the place now. A folder on the way that is missing gives Missing.
  RPlacedState Inspect(const TPlacePath& path);
  // The CRC-32 of the file at the place; none when it cannot be read.
  std::optional<std::uint32_t> Checksum(const TPlacePath& path);

  // Makes the missing folders on the way and starts the temporary file; null with error
  // set when that fails.
  std::unique_ptr<TPlacedFile> Begin(const TPlacePath& path, RPlaceError& error);
  // Makes a link with the given target (and its own time), replacing what is there only
  // when replace is set; the missing folders on the way are made.
  bool PlaceLink(const TPlacePath& path, const std::string& target, std::optional<std::int64_t> modifiedNs,
                 bool replace, RPlaceError& error);
  // Makes the folder and the missing ones on the way.
  bool PlaceFolder(const TPlacePath& path, RPlaceError& error);
  // Removes from the folder (components below the root; empty for the root itself) the
  // temporary files that a run of this program left when it was killed (their process no
  // longer runs). Files only, never through a link; a missing folder is no error. Gives
  // the names removed.
  std::vector<std::string> SweepStaleTemporaries(const TPlacePath& folder);
  // Removes the folders this object made, deepest first, where they are still empty: what
  // a restore that puts nothing in place leaves.
  void RemoveMadeFolders();
  // Renames the file or link at from to to (both below this root), never replacing what is
  // there; the missing folders on the way to to are made. A folder is never moved.
  bool Move(const TPlacePath& from, const TPlacePath& to, RPlaceError& error);
  // Copies the regular file at from to to (both below this root) with its permissions and
  // time, written under a temporary name and put in place never over what is there; the
  // missing folders on the way to to are made.
  bool Copy(const TPlacePath& from, const TPlacePath& to, RPlaceError& error);
  // Removes the file or link at the place (never a folder, never through a link).
  bool RemoveFile(const TPlacePath& path, RPlaceError& error);
  // Removes the folder at the place when it is empty; false otherwise.
  bool RemoveFolderIfEmpty(const TPlacePath& path);

 private:
  friend class TPlacedFile;
  using THandle = std::intptr_t;  // a descriptor or a Windows handle
  struct RFolder {
    THandle Handle;
    bool Made = false;
  };
  // The folder of the first depth components of path (0: the root); -1 with error when it
  // cannot be reached, -1 with an empty error when it is missing and make is not set.
  THandle Folder(const TPlacePath& path, std::size_t depth, bool make, RPlaceError& error);
  // The folder that holds the entry path names.
  THandle ParentOf(const TPlacePath& path, bool make, RPlaceError& error);

  std::string root_;
  std::mutex lock_;
  std::unordered_map<std::string, RFolder> folders_;  // by the components joined with '/'
  std::vector<std::string> made_;                     // keys of the folders made, in order
};

// One file being written. Destroyed before it is put in place, it leaves nothing behind.
class TPlacedFile {
 public:
  ~TPlacedFile();
  TPlacedFile(const TPlacedFile&) = delete;
  TPlacedFile& operator=(const TPlacedFile&) = delete;

  bool Write(const char* data, std::size_t size, RPlaceError& error);
  // Gives the temporary file its permission bits and time and closes it; the target is
  // not touched yet.
  bool Finish(std::uint32_t mode, std::optional<std::int64_t> modifiedNs, RPlaceError& error);
  // Renames the finished file into place; without replace an entry already there is
  // never replaced.
  bool Place(bool replace, RPlaceError& error);

 private:
  friend class TPlaceRoot;
  TPlacedFile(TPlaceRoot::THandle folder, std::string name, std::string temporary, TPlaceRoot::THandle file);
  TPlaceRoot::THandle folder_;  // owned by the root
  std::string name_;
  std::string temporary_;
  TPlaceRoot::THandle file_;
  std::uint32_t mode_ = 0;
  bool placed_ = false;
};

}  // namespace zelvar
