// The client's space by category: what the window's bar under the tree draws and the
// console prints as a line of percentages, both from the tree model.
#pragma once

#include "scanner/ScanTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

struct RSpaceShare {
  std::int32_t Type = ntLeaf;  // the category node's type
  int Node = -1;               // the category node
  std::string Label;
  RColor Color;  // the tree's colour of the category
  std::int64_t Size = 0;
  bool Checked = false;  // the category's selection is on
  friend bool operator==(const RSpaceShare&, const RSpaceShare&) = default;
};

// The file categories of a tree that hold bytes, in the tree's order.
std::vector<RSpaceShare> SpaceShares(const TScanTree& tree, const RSettingsGlobals& selections);
// A share of the whole in whole percent, rounded; 0 of an empty whole.
int PercentOf(std::int64_t part, std::int64_t whole);
// "Space: [x] <label> 45%, [ ] <label> 5% (<selected>/<total>)"; empty without shares.
std::string SpaceSharesLine(const TScanTree& tree, const RSettingsGlobals& selections);

}  // namespace zelvar
