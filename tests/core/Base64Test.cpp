/*
 * Checks Base64Encode and Base64Decode against fixed vectors, against each other over every byte
 * value, and with loosely laid out or malformed text. Decoding returns an optional, so a refusal
 * stays distinct from an empty result.
 */
#include "core/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvar {
namespace {

TEST(Base64, KnownVectorsBothWays) {
  struct Case {
    std::string bytes, text;
  };
  // RFC 4648, section 10, and bytes that use "+" and "/".
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF\xBF", "+/+/"},
      {std::string("\0\0", 2), "AAA="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Takes the last length bytes, so lengths 0 to 256 reach each remainder modulo 3 and with it
  // each form of padding; length 1 is the single byte 0xFF.
  for (std::size_t length = 0; length <= all.size(); ++length) {
    const std::string bytes = all.substr(all.size() - length);
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes) << length;
  }
}

TEST(Base64, ToleratesWhatHandEditingLeaves) {
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(Base64Decode(" Zm9vYg "), "foob");
  EXPECT_EQ(Base64Decode("Zm9vYg"), "foob");  // padding left off
}

TEST(Base64, RejectsWhatIsNotBase64) {
  // Covers a single digit left over ("Z", "Zm9vY"), wrong or misplaced padding, data after
  // padding, and the URL-safe "-" and "_".
  for (const char* text :
       {"Z", "Zm9vY", "Zg=", "Zg===", "=Zg=", "Zg==Zg==", "Zm9v!", "Zm-v", "Zm_v", "\xD0\x90\xD0\x90"})
    EXPECT_FALSE(Base64Decode(text).has_value()) << text;
}

}  // namespace
}  // namespace zelvar
