/*
 * Turns a scan tree and the current selections into the bar's value, and sizes into pixel spans.
 * SpaceBarOf takes the shares from the tree, colours each one and words its hint; SegmentSpans
 * places shares by size, and ShareColour gives the colour to draw them in.
 */
#include "frontend/SpaceBarLayout.h"

#include "core/Format.h"
#include "core/Texts.h"

#include <algorithm>
#include <cstdint>

namespace zelvar {

RSpaceBar SpaceBarOf(const TScanTree& tree, const RSettingsGlobals& selections, unsigned language) {
  RSpaceBar bar;
  bar.Shares = SpaceShares(tree, selections);
  for (RSpaceShare& s : bar.Shares) s.Color = ChartColour(s.Type);
  const std::int64_t total = tree.TotalSize();
  const std::int64_t selected = tree.SelectedSize(selections);
  for (const RSpaceShare& s : bar.Shares)
    bar.Hints.push_back(
        TextWith(sSpaceSegment, language,
                 {s.Label, FormatSize(s.Size), FormatSize(total), std::to_string(PercentOf(s.Size, total)) + "%",
                  Text(s.Checked ? sSpaceChecked : sSpaceUnchecked, language)}));
  bar.TotalText = FormatSizePair(selected, total);
  bar.TotalHint = TextWith(sSpaceTotal, language, {FormatSize(selected), FormatSize(total)});
  return bar;
}

std::vector<RSpan> SegmentSpans(const std::vector<RSpaceShare>& shares, int width, int least) {
  std::vector<RSpan> spans;
  std::int64_t total = 0;
  for (const RSpaceShare& s : shares) total += s.Size;
  if (total <= 0 || width <= 0 || shares.empty()) return spans;
  const int count = static_cast<int>(shares.size());
  // A narrow bar lowers the guaranteed width: 20 pixels for 9 segments leave 20 / 9 = 2 each, so
  // rest is 20 - 18 = 2 and cannot fall below zero.
  least = std::min(least, width / count);
  const std::int64_t rest = width - static_cast<std::int64_t>(least) * count;
  std::int64_t before = 0;
  for (int i = 0; i < count; ++i) {
    // Sizes 1 and 3 in 100 pixels with least 5 leave a rest of 90: the first runs from 0 to 5 + 90
    // / 4 = 27, the second from 27 to 10 + 90 = 100. Rounding the running sum instead of each
    // width leaves no gap.
    const int left = i * least + static_cast<int>(before * rest / total);
    before += shares[static_cast<std::size_t>(i)].Size;
    const int right = (i + 1) * least + static_cast<int>(before * rest / total);
    spans.push_back({left, right - left});
  }
  return spans;
}

RColor ChartColour(std::int32_t categoryType) {
  switch (categoryType) {
    case ntModsFolder: return {128, 0, 0};
    case ntResModsFolder: return {214, 96, 32};
    case ntPathsXml: return {176, 48, 96};
    case ntExternalMods: return {0, 0, 139};
    case ntCache: return {128, 0, 128};
    case ntUpdates: return {192, 96, 224};
    case ntLogFiles: return {0, 100, 0};
    case ntScreenshots: return {0, 139, 139};
    case ntReplays: return {128, 128, 0};
    default: return {128, 128, 128};
  }
}

RColor ShareColour(const RSpaceShare& share) {
  if (share.Checked) return share.Color;
  // The unchecked part: the same colour, mostly washed out, so it reads as "not chosen".
  auto wash = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * 3 / 4); };
  // Each channel moves three quarters of the way to 255: 128 becomes 128 + 95 = 223, and 0 becomes
  // 191.
  return {wash(share.Color.R), wash(share.Color.G), wash(share.Color.B)};
}

}  // namespace zelvar
