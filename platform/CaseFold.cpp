#include "platform/CaseFold.h"

#include "core/Utf8.h"

namespace zelvar {
namespace {

char32_t LowerCodePoint(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1 capitals
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic Ѐ..Џ (Ё)
  // Pairs of the extended Cyrillic letters: capital first, on even code points except
  // in the U+04C1..U+04CE run.
  const bool evenPairs = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF);
  if ((evenPairs && c % 2 == 0) || (c >= 0x4C1 && c <= 0x4CE && c % 2 == 1)) return c + 1;
  return c;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out += static_cast<char>(b0 >= 'A' && b0 <= 'Z' ? b0 + 0x20 : b0);
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t c = DecodeUtf8(text, i);
    // The letters that change keep their byte length; the rest, ill-formed bytes
    // included, is copied as it is.
    const char32_t lower = c == kInvalidCodePoint ? c : LowerCodePoint(c);
    if (lower == c)
      out.append(text.substr(start, i - start));
    else
      AppendUtf8(out, lower);
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

}  // namespace zelvar
