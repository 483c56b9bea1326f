/*
 * Checks conversion between code page 1251 and UTF-8 in both directions: chosen characters, all
 * 256 byte values, and text the code page cannot hold. Utf8ToCp1251 returns an optional that is
 * empty when it refuses a text.
 */
#include "core/CodePage1251.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvar {
namespace {

TEST(CodePage1251, CharactersOfTheUpperHalf) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  // Byte 0x98 has no character in the code page; it maps to U+0098 so that it can come back as the
  // same byte.
  const Case cases[] = {
      {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"},        {0xA8, "Ё"}, {0xB8, "ё"},        {0xB2, "І"},
      {0xB3, "і"}, {0xAF, "Ї"}, {0xBF, "ї"}, {0xAA, "Є"},        {0xA5, "Ґ"}, {0xB4, "ґ"},        {0xB9, "№"},
      {0x88, "€"}, {0x96, "–"}, {0xAB, "«"}, {0xA0, "\xC2\xA0"}, {0x80, "Ђ"}, {0x98, "\xC2\x98"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1251ToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1251(c.utf8), byte) << c.utf8;
  }
}

TEST(CodePage1251, EveryByteRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string text = Cp1251ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(Utf8ToCp1251(text), all);
  EXPECT_EQ(Utf8ToCp1251("D:\\Игры\\Мир танков"), "D:\\\xC8\xE3\xF0\xFB\\\xCC\xE8\xF0 \xF2\xE0\xED\xEA\xEE\xE2");
}

TEST(CodePage1251, TextItCannotHoldIsRefused) {
  // Characters outside the code page, then ill-formed UTF-8: truncated, overlong,
  // a surrogate, beyond U+10FFFF, a stray continuation byte.
  for (const char* text : {"日本", "ä", "Ω", "\xF0\x9F\x98\x80", "\xD0", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                           "\xF4\x90\x80\x80", "\x80", "\xFF"}) {
    // The leading "a" can be converted, so this also shows that one bad character refuses the
    // whole text instead of cutting it short.
    EXPECT_FALSE(Utf8ToCp1251(std::string("a") + text).has_value()) << text;
  }
  // The emoji is well-formed and was refused only because the code page lacks it; the surrogate is
  // ill-formed in itself.
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
}

}  // namespace
}  // namespace zelvar
