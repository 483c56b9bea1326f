#include "platform/CaseFold.h"

#include <cstdint>

namespace zelvar {
namespace {

char32_t LowerCodePoint(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;         // Latin-1 capitals
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;      // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                    // Cyrillic А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                    // Cyrillic Ѐ..Џ (Ё)
  if (c >= 0x460 && c <= 0x4FF && c % 2 == 0 && !(c >= 0x482 && c <= 0x489)) return c + 1;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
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
    // Only two- and three-byte sequences hold letters that change; the rest is copied.
    std::size_t length = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 0;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out += text[i++];
      continue;
    }
    char32_t c = length == 2 ? (b0 & 0x1F) : (b0 & 0x0F);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const char32_t lower = LowerCodePoint(c);
    // Overlong forms are left alone rather than re-encoded.
    if (lower == c || (length == 2 && c < 0x80) || (length == 3 && c < 0x800))
      out.append(text.substr(i, length));
    else
      AppendUtf8(out, lower);
    i += length;
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

}  // namespace zelvar
