#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvar {
namespace {

std::vector<char16_t> Units(char32_t codePoint) {
  char16_t units[2] = {};
  const std::size_t n = EncodeUtf16(codePoint, units);
  return std::vector<char16_t>(units, units + n);
}

// The edges of the two forms: the last single unit, the first and the last pair.
TEST(Utf16, ACodePointBecomesOneUnitOrASurrogatePair) {
  EXPECT_EQ(Units(U'A'), (std::vector<char16_t>{0x0041}));
  EXPECT_EQ(Units(U'\u041E'), (std::vector<char16_t>{0x041E}));
  EXPECT_EQ(Units(0xFFFD), (std::vector<char16_t>{0xFFFD}));
  EXPECT_EQ(Units(0xFFFF), (std::vector<char16_t>{0xFFFF}));
  EXPECT_EQ(Units(0x10000), (std::vector<char16_t>{0xD800, 0xDC00}));
  EXPECT_EQ(Units(0x1F600), (std::vector<char16_t>{0xD83D, 0xDE00}));
  EXPECT_EQ(Units(0x10FFFF), (std::vector<char16_t>{0xDBFF, 0xDFFF}));
}

}  // namespace
}  // namespace zelvar
