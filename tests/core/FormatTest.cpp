/*
 * Checks how byte counts become text with two decimals and a unit, alone or as a part of a whole.
 * The decimal separator is shared state set through SetDecimalSeparator, so the cases set it
 * before each call.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace zelvar {
namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t GiB = 1024 * MiB;

class SizeFormat : public ::testing::Test {
 protected:
  // The separator outlives a test, so it goes back to "." for those that run later in the same
  // process.
  void TearDown() override { SetDecimalSeparator("."); }
};

TEST_F(SizeFormat, UnitChangesOnlyAboveOneWholeUnit) {
  struct Case {
    std::int64_t bytes;
    const char* point;
    const char* comma;
  };
  // The limit itself keeps the smaller unit: 1048576 bytes are 1024.00 Kb, one byte more is 1.00
  // MB. GB is the largest unit, even for 2^63 - 1 bytes.
  const Case cases[] = {
      {0, "0.00 Kb", "0,00 Kb"},
      {1536, "1.50 Kb", "1,50 Kb"},
      {MiB, "1024.00 Kb", "1024,00 Kb"},
      {MiB + 1, "1.00 MB", "1,00 MB"},
      {GiB, "1024.00 MB", "1024,00 MB"},
      {GiB + 1, "1.00 GB", "1,00 GB"},
      {5 * GiB + 512 * MiB, "5.50 GB", "5,50 GB"},
      {1023, "1.00 Kb", "1,00 Kb"},  // rounded, like "%.2f"
      {-2048, "-2.00 Kb", "-2,00 Kb"},
      {std::numeric_limits<std::int64_t>::max(), "8589934592.00 GB", "8589934592,00 GB"},
  };
  for (const Case& c : cases) {
    SetDecimalSeparator(".");
    EXPECT_EQ(FormatSize(c.bytes), c.point) << c.bytes;
    SetDecimalSeparator(",");
    EXPECT_EQ(FormatSize(c.bytes), c.comma) << c.bytes;
  }
}

TEST_F(SizeFormat, PairTakesItsUnitFromTheWhole) {
  struct Case {
    std::int64_t part, whole;
    const char* point;
    const char* comma;
  };
  // 1536 bytes beside 2 MiB are about 0.0015 MB, hence 0.00.
  const Case cases[] = {
      {512 * MiB, 3 * GiB, "0.50/3.00 GB", "0,50/3,00 GB"},
      {0, 0, "0.00/0.00 Kb", "0,00/0,00 Kb"},
      {1536, 2 * MiB, "0.00/2.00 MB", "0,00/2,00 MB"},
      {2 * GiB, MiB, "2097152.00/1024.00 Kb", "2097152,00/1024,00 Kb"},  // part above whole
  };
  for (const Case& c : cases) {
    SetDecimalSeparator(".");
    EXPECT_EQ(FormatSizePair(c.part, c.whole), c.point);
    SetDecimalSeparator(",");
    EXPECT_EQ(FormatSizePair(c.part, c.whole), c.comma);
  }
}

TEST_F(SizeFormat, SeparatorOfSeveralBytesAndEmptyOne) {
  SetDecimalSeparator("\xD9\xAB");  // U+066B, the Arabic decimal separator
  // The literal is split because "50" straight after \xAB would be read as more hex digits.
  EXPECT_EQ(FormatSize(1536),
            "1\xD9\xAB"
            "50 Kb");
  SetDecimalSeparator("");
  // An empty separator falls back to ".", or 1536 bytes would read "150 Kb".
  EXPECT_EQ(DecimalSeparator(), ".");
}

}  // namespace
}  // namespace zelvar
