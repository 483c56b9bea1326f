/*
 * Turns text between UTF-8 and wide strings, one code point at a time in both directions. Neither
 * direction reports an error: what cannot be decoded comes out as U+FFFD, so a replaced name does
 * not convert back to its original bytes.
 */
#include "cleanup/SevenZipText.h"

#include "core/Utf8.h"

#include <type_traits>

namespace zelvar::sevenzip {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Each byte that is not part of well-formed UTF-8 becomes U+FFFD.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  const char32_t cp = DecodeUtf8(text, i);
  return cp == kInvalidCodePoint ? kReplacement : cp;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  // The loop has no step of its own: DecodeOne moves i on through its reference.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeOne(text, i);
    if constexpr (sizeof(wchar_t) == 2) {
      char16_t units[2];
      for (std::size_t u = 0, n = EncodeUtf16(cp, units); u < n; ++u) out += static_cast<wchar_t>(units[u]);
    } else {
      out += static_cast<wchar_t>(cp);
    }
  }
  return out;
}

std::string Utf8FromWide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
    if constexpr (sizeof(wchar_t) == 2) {
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
        const char32_t low = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i + 1]));
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra ++i skips the
          // low half.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    // A surrogate still here has no partner.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace zelvar::sevenzip
