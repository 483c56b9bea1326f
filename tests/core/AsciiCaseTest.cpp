#include "core/AsciiCase.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(AsciiCase, OnlyAsciiLettersChangeCase) {
  // "ÀД": UTF-8 bytes, and capital letters outside ASCII, stay as they are.
  EXPECT_EQ(LowerAscii("Res_Mods/\xC3\x80\xD0\x94.PKG"), "res_mods/\xC3\x80\xD0\x94.pkg");
  EXPECT_TRUE(SameTextAscii(".WotReplay", ".wotreplay"));
  EXPECT_FALSE(SameTextAscii("\xC3\x80", "\xC3\xA0"));  // À and à
  EXPECT_FALSE(SameTextAscii("mods", "mods/"));
  EXPECT_FALSE(SameTextAscii("[", "{"));  // 0x5B and 0x7B differ by the case bit only
  EXPECT_TRUE(StartsWithTextAscii("HTTPS://a", "https:"));
  EXPECT_FALSE(StartsWithTextAscii("http", "https:"));
}

}  // namespace
}  // namespace zelvar
