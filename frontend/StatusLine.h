// The line under the tree after a scan: the update server's state, that safe mode holds the
// mods aside, and how many warnings the mods inventory has (each warning in the line's hint).
#pragma once

#include "scanner/ModInventory.h"

#include <string>

namespace zelvar {

struct RStatusLine {
  std::string Caption;  // empty while nothing is to be told
  std::string Hint;
};

// language: 0 Russian, 1 English.
RStatusLine StatusLineOf(const std::string& serverLine, const RModInventory& inventory, unsigned language);

}  // namespace zelvar
