/*
 * Checks that the text colours of the scan tree stay readable on dark backgrounds. TreeColours
 * builds a tree by hand and collects the colours NodeLook gives it; the first test passes them
 * through ReadableOn against four dark bases and white. That test judges by ContrastRatio, which
 * the second test pins at both ends of its scale.
 */
#include "frontend/ReadableColour.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// Every colour the tree draws text in, by client state and category.
std::vector<RColor> TreeColours() {
  TScanTree tree;
  std::vector<RColor> colours;
  for (int type = ntInternalMods; type <= ntReplays; ++type) {
    tree.Nodes.push_back({});
    tree.Nodes.back().Type = type;
  }
  // Packages: a disabled one, and one with a problem.
  for (const bool enabled : {false, true}) {
    tree.Nodes.push_back({});
    tree.Nodes.back().Type = ntModPackage;
    tree.Nodes.back().Package = RModPackage{};
    tree.Nodes.back().Package->Enabled = enabled;
    tree.Nodes.back().Package->Problem = "no meta.xml";
  }
  // A look without a Color adds nothing, and the same colour may be collected more than once.
  for (int state = 0; state <= 3; ++state)
    for (int node = 0; node < static_cast<int>(tree.Nodes.size()); ++node)
      if (const RNodeLook look = NodeLook(tree, node, state); look.Color) colours.push_back(*look.Color);
  return colours;
}

TEST(ReadableColourTest, EveryTreeColourReadsOnDarkBasesAndStaysAsDescribedOnWhite) {
  const std::vector<RColor> colours = TreeColours();
  // Without this floor, an empty list would let the loops below pass unchecked.
  ASSERT_GE(colours.size(), 5u);
  for (const RColor base :
       {RColor{0x2d, 0x2d, 0x2d}, RColor{0x1e, 0x1e, 0x1e}, RColor{0, 0, 0}, RColor{0x35, 0x35, 0x3a}})
    for (const RColor c : colours) {
      const RColor shown = ReadableOn(c, base);
      // 4.5 is the WCAG AA minimum for normal text.
      EXPECT_GE(ContrastRatio(shown, base), 4.5) << int(c.R) << "," << int(c.G) << "," << int(c.B);
      // Lighter, not another colour: the strongest channel stays the strongest.
      if (c.R > c.G && c.R > c.B) {
        EXPECT_GT(shown.R, shown.G);
      }
      // A tie such as {128, 0, 128} meets neither condition, so only its contrast is checked.
      if (c.B > c.R && c.B > c.G) {
        EXPECT_GT(shown.B, shown.R);
      }
    }
  for (const RColor c : colours) EXPECT_EQ(ReadableOn(c, {255, 255, 255}), c);
}

TEST(ReadableColourTest, TheContrastRatioHasItsKnownEnds) {
  // Luminance 1 against 0, each raised by 0.05: 1.05 / 0.05 = 21.
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({128, 128, 128}, {128, 128, 128}), 1.0, 1e-9);
}

}  // namespace
}  // namespace zelvar
