// Mnemonics: each caption of a set gets a letter of its own, in either language.
#include "winui/Mnemonics.h"

#include <gtest/gtest.h>

namespace zelvar::winui {
namespace {

TEST(Mnemonics, EachCaptionTakesAFreeLetterFirstOfAWord) {
  struct RCase {
    std::vector<std::wstring> Captions;
    std::wstring Taken;
    std::vector<std::wstring> Marked;
  };
  const RCase cases[] = {
      {{L"Scan", L"Delete + Zip", L"Download WGCheck"}, L"", {L"&Scan", L"&Delete + Zip", L"Download &WGCheck"}},
      // Letter case and Cyrillic capitals are one letter: the second "С" takes another.
      {{L"Сканировать", L"Скачать клиент WOT"}, L"", {L"&Сканировать", L"Скачать &клиент WOT"}},
      // A "&" of the text stays one: doubled.
      {{L"Tom & Jerry"}, L"t", {L"Tom && &Jerry"}},
      // No letter left: no mark.
      {{L"a", L"A"}, L"", {L"&a", L"A"}},
      {{L"Open folder"}, L"o", {L"Open &folder"}},
  };
  for (const RCase& c : cases) EXPECT_EQ(WithMnemonics(c.Captions, c.Taken), c.Marked);
}

}  // namespace
}  // namespace zelvar::winui
