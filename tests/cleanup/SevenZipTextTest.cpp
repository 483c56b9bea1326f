// The library's wide strings: UTF-32 code points on Linux, never raw bytes.
#include "cleanup/SevenZipText.h"

#include <gtest/gtest.h>

#include "cleanup/SevenZipLibrary.h"

namespace zelvar::sevenzip {
namespace {

TEST(SevenZipTextTest, Utf8ToWideAndBack) {
  const struct {
    std::string Utf8;
    std::wstring Wide;
  } cases[] = {
      {"mods/x.swf", L"mods/x.swf"},
      {"Привет мир", L"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440"},
      {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},  // one code point, no surrogates
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideFromUtf8(c.Utf8), c.Wide) << c.Utf8;
    EXPECT_EQ(Utf8FromWide(c.Wide), c.Utf8) << c.Utf8;
  }
}

TEST(SevenZipTextTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const std::wstring r(1, static_cast<wchar_t>(0xFFFD));
  const struct {
    std::string Bytes;
    std::wstring Wide;
  } cases[] = {
      {"a\xFF"
       "b",
       L"a" + r + L"b"},                            // a byte that never starts a character
      {"\xC3", r},                                  // cut short at the end
      {"\xC3(", r + L"("},                          // a lead byte without its continuation
      {"\xC0\xAF", r + r},                          // an overlong '/', which must never become a separator
      {"\xED\xA0\x80", r + r + r},                  // a UTF-16 surrogate
      {"\xCF\xE0\xEF\xEA\xE0", r + r + r + r + r},  // code page 1251 text
  };
  for (const auto& c : cases) EXPECT_EQ(WideFromUtf8(c.Bytes), c.Wide);
}

TEST(SevenZipLibraryTest, TheSystemLibraryIsAcceptedWithItsVersion) {
  const auto loaded = TSevenZipLibrary::Load(ZELVAR_SEVENZIP_LIB);
  ASSERT_TRUE(loaded.Library) << loaded.Error;
  EXPECT_GE(loaded.Library->Version(), (23u << 16) | 1u);
  EXPECT_EQ(TSevenZipLibrary::Load(ZELVAR_SEVENZIP_LIB).Library, loaded.Library);  // loaded once
}

}  // namespace
}  // namespace zelvar::sevenzip
