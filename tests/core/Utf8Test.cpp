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

TEST(Utf16ToUtf8, PairsBecomeOneCodePointAndLoneHalvesTheReplacement) {
  struct Case {
    std::u16string units;
    const char* utf8;
  } cases[] = {
      {u"\u041C\u043E\u0434", "\xD0\x9C\xD0\xBE\xD0\xB4"},   // "Мод"
      {std::u16string{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // one pair
      {std::u16string{0xD83D, u'a'},
       "\xEF\xBF\xBD"
       "a"},                                            // a high half alone
      {std::u16string{u'a', 0xDE00}, "a\xEF\xBF\xBD"},  // a low half alone
      {std::u16string{0xD83D}, "\xEF\xBF\xBD"},         // a high half at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8);
}

// Paths go to Windows in this form: Cyrillic and emoji names must come back unchanged.
TEST(Utf8ToUtf16, RoundTripsAndIllFormedBytesBecomeTheReplacement) {
  for (const char* text : {"", "C:/Games/\xD0\x9C\xD0\xB8\xD1\x80 \xD1\x82\xD0\xB0\xD0\xBD\xD0\xBA\xD0\xBE\xD0\xB2",
                           "\xF0\x9F\x98\x80.wotmod"})
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Utf8ToUtf16("a\xC0\xAF"
                        "b\xE2\x82"),
            (std::u16string{u'a', 0xFFFD, 0xFFFD, u'b', 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace zelvar
