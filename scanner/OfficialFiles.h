// The game's official files that a walk excuses: each entry excuses one file only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// A multiset of paths relative to the client folder, compared ignoring ASCII letter case
// and treating '\' and '/' alike. Taking an entry uses it up, so the result is the same as
// a linear search that blanks the first equal entry, at the cost of one hash lookup.
// Open addressing over one text buffer: no allocation per entry.
class TOfficialFiles {
 public:
  void Reserve(std::size_t entries);
  void Add(std::string_view relativePath);
  // True when an unused entry equals relativePath; that entry is used up.
  bool Take(std::string_view relativePath);
  void Clear();
  // Entries added since the last Clear, used ones included.
  std::size_t Count() const { return count_; }
  // Entries used up since the last Clear: the files they excused.
  std::size_t Taken() const { return taken_; }
  bool Empty() const { return count_ == 0; }

 private:
  struct Slot {
    std::uint64_t Hash = 0;
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;
    std::int32_t Unused = 0;  // entries of this path not used up yet
    bool Taken = false;       // the slot holds a path; free otherwise
  };
  Slot* Find(std::string_view path, std::uint64_t hash);
  void Grow();

  std::string text_;         // every distinct path once, back to back
  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::size_t distinct_ = 0;
  std::size_t count_ = 0;
  std::size_t taken_ = 0;
};

inline bool TakeOfficialFile(std::string_view relativePath, TOfficialFiles& official) {
  return official.Take(relativePath);
}

}  // namespace zelvar
