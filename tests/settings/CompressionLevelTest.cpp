#include "settings/CompressionLevel.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// Each road's reading of the same numbers, side by side: the settings file keeps any level
// up to the highest, the command line only the offered ones, the menu shows an offered one.
TEST(CompressionLevel, EachRoadReadsTheSameNumbersByItsOwnRule) {
  struct Case {
    std::int64_t given;
    int fromSettings, fromCommandLine, menuItem;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1},  {3, 3, 1, 0},   {5, 5, 5, 2},  {7, 7, 7, 3},
                        {9, 7, 1, 3}, {-1, 7, 1, 3}, {259, 3, 1, 0}, {300, 7, 1, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(CompressionLevelFromSettings(c.given), c.fromSettings) << c.given;
    EXPECT_EQ(CompressionLevelFromCommandLine(c.given), c.fromCommandLine) << c.given;
    EXPECT_EQ(CompressionMenuItem(CompressionLevelFromSettings(c.given)), c.menuItem) << c.given;
  }
  for (int item = 0; item < 4; ++item) EXPECT_EQ(CompressionMenuItem(kOfferedCompressionLevels[item]), item);
}

}  // namespace
}  // namespace zelvar
