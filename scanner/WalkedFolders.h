// The folders one scan has walked whole: a folder named again by another source (another
// paths.xml line, the extended list), or one below it, is not walked a second time, so
// its files are neither read twice nor listed and counted twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

class TWalkedFolders {
 public:
  // True when folder is one walked whole, or lies below one.
  bool Covers(std::string_view folder) const;
  void Add(std::string_view folder);

 private:
  std::vector<std::string> folders_;  // each with one trailing separator
};

}  // namespace zelvar
