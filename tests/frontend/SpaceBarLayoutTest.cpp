/*
 * Checks how the space bar is divided and coloured. SegmentSpans turns shares and a width into
 * adjoining spans, ChartColour tells categories apart, and ShareColour pales a share that is not
 * checked.
 */
#include "frontend/SpaceBarLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvar {
namespace {

std::vector<RSpaceShare> Shares(std::initializer_list<std::int64_t> sizes) {
  std::vector<RSpaceShare> shares;
  for (const std::int64_t size : sizes) shares.push_back({ntCache, -1, "x", {}, size, true});
  return shares;
}

TEST(SegmentSpans, FillTheWidthExactlyEachKeepingAFewPixelsTheRestBySize) {
  struct RCase {
    std::vector<RSpaceShare> Shares;
    int Width;
    std::vector<int> Widths;
  };
  // For {3, 1, 0} in 115 pixels, 5 each are set aside, and the other 100 split 75 to 25: 80, 30
  // and 5. In 10 pixels, four equal shares end at 2, 5, 7 and 10, hence widths 2, 3, 2, 3.
  const RCase cases[] = {
      {Shares({1, 1}), 100, {50, 50}},
      {Shares({1000000, 1}), 100, {94, 6}},      // the small one stays to be pointed at
      {Shares({3, 1, 0}), 115, {80, 30, 5}},     // an empty share keeps its few pixels too
      {Shares({1, 1, 1, 1}), 10, {2, 3, 2, 3}},  // too narrow for five pixels each
      {Shares({5}), 0, {}},                      // no room
      {Shares({0, 0}), 100, {}},                 // nothing to share
  };
  for (const RCase& c : cases) {
    const std::vector<RSpan> spans = SegmentSpans(c.Shares, c.Width);
    std::vector<int> widths;
    int next = 0;
    for (const RSpan& s : spans) {
      // Each span starts where the last one ended, with no gap or overlap.
      EXPECT_EQ(s.Left, next);
      next = s.Left + s.Width;
      widths.push_back(s.Width);
    }
    EXPECT_EQ(widths, c.Widths) << c.Width;
    // With no spans, next stays 0 while the width may be 100.
    if (!spans.empty()) {
      EXPECT_EQ(next, c.Width);
    }
  }
}

TEST(ChartColour, EveryCategoryOfTheBarHasAColourOfItsOwn) {
  const std::int32_t types[] = {ntModsFolder, ntResModsFolder, ntPathsXml,    ntExternalMods, ntCache,
                                ntUpdates,    ntLogFiles,      ntScreenshots, ntReplays};
  for (const std::int32_t a : types)
    for (const std::int32_t b : types)
      if (a != b) {
        EXPECT_NE(ChartColour(a), ChartColour(b)) << a << " and " << b;
      }
}

TEST(ShareColour, AnUncheckedShareIsWashedOutTowardsWhite) {
  RSpaceShare share{ntCache, -1, "Cache", {128, 0, 128}, 10, true};
  EXPECT_EQ(ShareColour(share), (RColor{128, 0, 128}));
  share.Checked = false;
  // One quarter colour and three quarters white, rounded down: (128 + 3 x 255) / 4 = 223 and (0 +
  // 3 x 255) / 4 = 191.
  EXPECT_EQ(ShareColour(share), (RColor{223, 191, 223}));
}

}  // namespace
}  // namespace zelvar
