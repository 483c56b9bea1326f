// The CRC-32 of ZIP archives, eight bytes at a time: the standard check value, and any
// split of the bytes into pieces gives the CRC of the whole.
#include "core/Crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zelvar {
namespace {

TEST(Crc32, GivesTheStandardCheckValueAndAgreesPieceByPiece) {
  EXPECT_EQ(Crc32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32(0, "", 0), 0u);
  std::mt19937 random(7);
  std::string bytes(100003, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  // Bitwise, as the polynomial defines it.
  std::uint32_t expected = ~0u;
  for (const char c : bytes) {
    expected ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) expected = (expected & 1) ? 0xEDB88320u ^ (expected >> 1) : expected >> 1;
  }
  expected = ~expected;
  EXPECT_EQ(Crc32(0, bytes.data(), bytes.size()), expected);
  for (const std::size_t piece : {1u, 3u, 7u, 8u, 13u, 4096u}) {
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      crc = Crc32(crc, bytes.data() + at, std::min(piece, bytes.size() - at));
    EXPECT_EQ(crc, expected) << piece;
  }
}

}  // namespace
}  // namespace zelvar
