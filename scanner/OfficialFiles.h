// The game's official files that a walk excuses: each entry excuses one file only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zelvar {

// A multiset of paths relative to the client folder, compared ignoring ASCII letter case
// and treating '\' and '/' alike. Taking an entry uses it up, so the result is the same as
// a linear search that blanks the first equal entry, at the cost of one hash lookup.
class TOfficialFiles {
 public:
  void Add(std::string_view relativePath);
  // True when an unused entry equals relativePath; that entry is used up.
  bool Take(std::string_view relativePath);
  void Clear();
  // Entries added since the last Clear, used ones included.
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const noexcept;
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  std::unordered_map<std::string, std::int32_t, Hash, Equal> unused_;
  std::size_t count_ = 0;
};

inline bool TakeOfficialFile(std::string_view relativePath, TOfficialFiles& official) {
  return official.Take(relativePath);
}

}  // namespace zelvar
