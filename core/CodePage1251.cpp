/*
 * Converts between code page 1251 and UTF-8 one character at a time. CharacterOf and ByteOf are
 * inverses over one table and two ranges that are computed, so a change to one must be matched in
 * the other.
 */
#include "core/CodePage1251.h"

#include "core/Utf8.h"

#include <array>

namespace zelvar {
namespace {

// The characters of bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t CharacterOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  // Byte 0xA8 is entry 40, which is U+0401; ByteOf finds entry 40 again and returns 0x80 + 40 =
  // 0xA8.
  if (byte < 0xC0) return kUpperHalf[byte - 0x80];
  return 0x0410 + (byte - 0xC0);
}

std::optional<unsigned char> ByteOf(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  // The range is tested before the table because the table doesn't hold it: U+0430 gives 0xC0 +
  // 0x20 = 0xE0.
  if (character >= 0x0410 && character <= 0x044F) return static_cast<unsigned char>(0xC0 + (character - 0x0410));
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
    if (kUpperHalf[i] == character) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
  // break the range tests.
  for (char byte : bytes) AppendUtf8(text, CharacterOf(static_cast<unsigned char>(byte)));
  return text;
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    // DecodeUtf8 moves pos past the character it read; the loop has no step of its own.
    const std::optional<unsigned char> byte = ByteOf(DecodeUtf8(utf8, pos));
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

}  // namespace zelvar
