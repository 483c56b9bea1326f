// The client's game folders (res, win32, win64) as the deletion sees them. Their files are
// the game's unless the update server's lists prove otherwise, and lists can be wrong: a
// file there is removed only when the tested backup archive holds it, whatever the options.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "client/WOTInfo.h"

namespace zelvar {

// Why such a file stays when no tested archive holds it.
inline constexpr const char* kReasonGameFileNotBackedUp =
    "a file of the game's own folders (res, win32, win64), removed only when the tested backup archive holds it";

class TGameFolderFiles {
 public:
  explicit TGameFolderFiles(const RWOTInfo& client);

  // True when path lies in one of the game folders, by its text (letter case ignored, as
  // the game's system ignores it) or by the real folder that holds it.
  bool Holds(const std::string& path) const;

 private:
  std::string client_;                // the client folder, with the separator
  std::vector<std::string> folders_;  // with the separator
  std::vector<std::string> real_;     // their real folders, links resolved
  // The verdict for each folder that held a path asked about: deletions ask folder by folder.
  mutable std::unordered_map<std::string, bool> known_;
};

}  // namespace zelvar
