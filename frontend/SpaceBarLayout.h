// The client's space by category as the bar under the tree shows it: a segment per
// category in a colour of its own (the unchecked ones washed out), the selected and total
// sizes at its end, and a hint for each that names the category as the tree does.
#pragma once

#include "scanner/SpaceShares.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

struct RSpaceBar {
  std::vector<RSpaceShare> Shares;  // empty: the bar is not shown
  std::vector<std::string> Hints;   // one per share
  std::string TotalText;            // "<selected>/<total>"
  std::string TotalHint;
  friend bool operator==(const RSpaceBar&, const RSpaceBar&) = default;
};

// The hints in language (0 Russian, 1 English).
RSpaceBar SpaceBarOf(const TScanTree& tree, const RSettingsGlobals& selections, unsigned language);

struct RSpan {
  int Left = 0;
  int Width = 0;
};
// The segments across width pixels, left to right: each keeps least pixels to be seen and
// pointed at (fewer when the bar is too narrow), the rest is shared by size, and each ends
// where its running sum ends, so together they fill the width exactly.
std::vector<RSpan> SegmentSpans(const std::vector<RSpaceShare>& shares, int width, int least = 5);

// The bar's colour of a category: one of its own, in the hue family of its tree colour, so
// that neighbours the tree colours alike (mods and res_mods, cache and updates, logs,
// screenshots and replays) stay apart on the bar.
RColor ChartColour(std::int32_t categoryType);

// The colour of a share as drawn: strong when checked, mostly washed out when not.
RColor ShareColour(const RSpaceShare& share);

}  // namespace zelvar
