/*
 * Keeps walked folders with a trailing separator and tests by prefix, so a walked "/m/mods/"
 * covers "/m/mods/x" but not "/m/mods2/".
 */
#include "scanner/WalkedFolders.h"

#include "client/PathText.h"

namespace zelvar {

bool TWalkedFolders::Covers(std::string_view folder) const {
  const std::string path = IncludeTrailingSeparator(std::string(folder));
  for (const std::string& walked : folders_)
    if (path.starts_with(walked)) return true;
  return false;
}

void TWalkedFolders::Add(std::string_view folder) {
  if (!folder.empty()) folders_.push_back(IncludeTrailingSeparator(std::string(folder)));
}

}  // namespace zelvar
