// A list of paths in the order added, kept as names under shared folder entries: a million
// files below a few thousand folders take little more than the bytes of their names. A path
// is cut at its separators ('/' or '\\'); the pieces give it back byte for byte, whatever
// the cut. The list stores at most MaxCount paths; one added beyond that is counted and
// dropped, and the list says it was capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

inline constexpr std::int32_t kFileListCap = 1000000;

// The cap a new list takes: kFileListCap unless a test lowered it.
std::int32_t FileListCap();
void SetFileListCap(std::int32_t cap);

class TFilesList {
 public:
  static constexpr std::int32_t kCapacity = kFileListCap;
  static constexpr std::int32_t kUnlimited = std::numeric_limits<std::int32_t>::max();

  // Yields each stored path whole, in the order added. The path it points at lives in the
  // iterator and changes when it moves on.
  class TIterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    TIterator() = default;
    const std::string& operator*() const { return path_; }
    const std::string* operator->() const { return &path_; }
    TIterator& operator++();
    bool operator==(const TIterator& other) const { return index_ == other.index_; }

   private:
    friend class TFilesList;
    TIterator(const TFilesList* list, std::int32_t index);
    void Load();

    const TFilesList* list_ = nullptr;
    std::int32_t index_ = 0;
    std::size_t run_ = 0;
    std::uint32_t leftInRun_ = 0;
    std::size_t chunk_ = 0;
    std::size_t offset_ = 0;
    std::size_t folderLength_ = 0;
    std::string path_;
  };

  TFilesList() : MaxCount(FileListCap()) {}

  // Stores the path with its size in bytes (-1: not known), unless MaxCount paths are
  // stored already: then it is only counted.
  void Add(std::string_view path, std::int64_t size = -1);
  // Takes other's paths after this list's, in their order, as Add would; other is left empty.
  void Append(TFilesList&& other);
  // Forgets every path and gives the memory back; MaxCount stays.
  void Clear();

  // Paths stored.
  std::int32_t Count() const { return count_; }
  // Paths added, stored or not.
  std::int64_t Total() const { return total_; }
  // Some path added was dropped for the cap.
  bool Capped() const { return total_ > count_; }

  TIterator begin() const { return TIterator(this, 0); }
  TIterator end() const { return TIterator(this, count_); }
  std::vector<std::string> Paths() const { return {begin(), end()}; }
  // The size stored with each path, in the order of the paths.
  const std::vector<std::int64_t>& Sizes() const { return sizes_; }

  // Removes each stored path that drop accepts (from Total too); gives how many went.
  std::size_t RemoveIf(const std::function<bool(const std::string&)>& drop);

  // The cap: a path added while Count() is MaxCount is dropped.
  std::int32_t MaxCount;

 private:
  static constexpr std::uint32_t kNoFolder = std::numeric_limits<std::uint32_t>::max();

  struct RFolder {
    std::uint32_t Parent;  // kNoFolder for a first piece
    std::uint32_t NameOffset;
    std::uint32_t NameLength;  // the piece with its separator
  };
  struct RRun {
    std::uint32_t Folder;  // kNoFolder: the paths have no folder part
    std::uint32_t Count;
  };

  std::uint32_t FolderOf(std::string_view folderPart);
  std::uint32_t FindOrAddFolder(std::uint32_t parent, std::string_view name);
  std::string_view FolderName(const RFolder& folder) const {
    return std::string_view(folderNames_).substr(folder.NameOffset, folder.NameLength);
  }
  void Grow();
  void Store(std::uint32_t folder, std::string_view name);
  // The whole folder path of a folder entry.
  void AppendFolderPath(std::uint32_t folder, std::string& out) const;

  std::int32_t count_ = 0;
  std::int64_t total_ = 0;
  std::vector<RFolder> folders_;
  std::string folderNames_;
  std::vector<std::uint32_t> slots_;  // an open hash of folders_ by parent and name; 0 is empty
  std::vector<RRun> runs_;
  std::vector<std::int64_t> sizes_;
  // The names, each ended by a NUL, in chunks that are never moved once filled.
  std::vector<std::string> chunks_;
  // The folder part of the last path stored, and the folder entry of each of its pieces.
  std::string current_;
  std::vector<std::pair<std::size_t, std::uint32_t>> currentPieces_;  // end of the piece, its folder
};

}  // namespace zelvar
