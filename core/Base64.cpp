/*
 * Turns bytes into Base64 text and back, three bytes against four digits of six bits. Encoding
 * indexes the alphabet; decoding looks digits up in a table built from that same alphabet at
 * compile time, so the two directions cannot drift apart. The decoder gathers digits in a group,
 * writes three bytes when four digits are in, and settles a shorter last group after its loop.
 */
#include "core/Base64.h"

#include <array>
#include <cstdint>

namespace zelvar {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both marks are negative, so they cannot collide with a digit's value, 0 to 63.
constexpr std::int8_t kNotBase64 = -1;
constexpr std::int8_t kSkipped = -2;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(kNotBase64);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  for (char blank : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(blank)] = kSkipped;
  return table;
}
constexpr std::array<std::int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // The step through unsigned char matters where char is signed: a byte such as 0xFF would
  // otherwise widen to all ones and spoil its neighbours in the group.
  const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int shift : {18, 12, 6, 0}) text += kAlphabet[(group >> shift) & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    const std::uint32_t group = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int digits = 0;   // in the group being read
  int padding = 0;  // "=" seen; only more "=" and blanks may follow
  for (char c : text) {
    if (c == '=') {
      ++padding;
      continue;
    }
    const std::int8_t value = kDecode[static_cast<unsigned char>(c)];
    if (value == kSkipped) continue;
    if (value == kNotBase64 || padding > 0) return std::nullopt;
    group = group << 6 | static_cast<std::uint32_t>(value);
    if (++digits == 4) {
      bytes += static_cast<char>(group >> 16);
      bytes += static_cast<char>(group >> 8);
      bytes += static_cast<char>(group);
      group = 0;
      digits = 0;
    }
  }
  // A last group of one digit carries no whole byte; padding must complete the group.
  if (digits == 1 || (padding > 0 && digits + padding != 4)) return std::nullopt;
  // Two digits hold 12 bits, one byte and 4 spare bits that are dropped: "QQ" reads as 16 and 16,
  // the group is 1040, and 1040 >> 4 is 65, the letter A.
  if (digits == 2) bytes += static_cast<char>(group >> 4);
  if (digits == 3) {
    bytes += static_cast<char>(group >> 10);
    bytes += static_cast<char>(group >> 2);
  }
  return bytes;
}

}  // namespace zelvar
