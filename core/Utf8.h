// UTF-8, the program's text encoding: decoding, encoding and validation of code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvar {

// What DecodeUtf8 gives for an ill-formed sequence (overlong, surrogate, truncated, > U+10FFFF).
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes the code point that starts at text[pos] and moves pos past it; an ill-formed
// sequence gives kInvalidCodePoint and moves pos by one byte. pos must be < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
// Appends the UTF-8 form of a valid code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// The UTF-16 code units of a valid code point, one or a surrogate pair; gives how many.
std::size_t EncodeUtf16(char32_t codePoint, char16_t (&units)[2]);
bool IsValidUtf8(std::string_view text);
// UTF-16 code units as UTF-8: a surrogate pair is one code point, a lone half of a pair
// becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);
// UTF-8 as UTF-16 code units (the system calls' form on Windows): an ill-formed byte
// becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace zelvar
