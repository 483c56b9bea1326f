/*
 * Converts between UTF-8, code points and UTF-16, one code point at a time. DecodeUtf8 is the one
 * reader of UTF-8 here: it moves the caller's position, and IsValidUtf8 and Utf8ToUtf16 loop on it
 * until the position reaches the end. Nothing is kept between calls.
 */
#include "core/Utf8.h"

namespace zelvar {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  // The lead byte tells the length, its own payload bits and the smallest code point
  // of that length (anything below is an overlong form).
  struct Form {
    unsigned char mask, marker;
    std::size_t length;
    char32_t smallest;
  };
  // For E2 82 AC the second form matches: the lead byte gives payload 2, then 2<<6|0x02 is 0x82
  // and 0x82<<6|0x2C is U+20AC, which is above the form's smallest 0x800.
  static constexpr Form kForms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if ((lead & f.mask) == f.marker) form = &f;
  // Continuation bytes 80 to BF and the bytes F8 to FF match no form, so they cannot start a
  // sequence.
  if (form == nullptr) {
    ++pos;
    return kInvalidCodePoint;
  }
  const std::size_t length = form->length;
  const char32_t smallest = form->smallest;
  char32_t codePoint = lead & static_cast<unsigned char>(~form->mask);
  if (pos + length > text.size()) {
    ++pos;
    return kInvalidCodePoint;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kInvalidCodePoint;
    }
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // C0 80 would decode to 0, below the two-byte minimum 0x80, and is refused here.
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    ++pos;
    return kInvalidCodePoint;
  }
  pos += length;
  return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

std::size_t EncodeUtf16(char32_t codePoint, char16_t (&units)[2]) {
  if (codePoint < 0x10000) {
    units[0] = static_cast<char16_t>(codePoint);
    return 1;
  }
  // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D and its lower ten bits 0x200
  // give DE00.
  units[0] = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
  return 2;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (DecodeUtf8(text, pos) == kInvalidCodePoint) return false;
  return true;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // A high half in the last position has no partner to read, so it falls through to the
    // replacement below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Every failed decode still moves pos by one byte, so the loop ends; a three-byte sequence cut
  // after two bytes yields two U+FFFD.
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeUtf8(text, pos);
    if (c == kInvalidCodePoint) c = 0xFFFD;
    char16_t units[2];
    out.append(units, EncodeUtf16(c, units));
  }
  return out;
}

}  // namespace zelvar
