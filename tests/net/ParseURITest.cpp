#include <gtest/gtest.h>

#include "net/Http.h"
#include "net/Utf8Text.h"

namespace zelvar {
namespace {

TEST(ParseURI, SplitsTheParts) {
  struct Case {
    const char* url;
    RIURI expected;
  };
  const Case cases[] = {
      {"https://wgus-wotru.wargaming.net/api/v2/integrity_check/?protocol_version=1.7&game_id=WOT.RU",
       {"https", "", "", "wgus-wotru.wargaming.net", "", "/api/v2/integrity_check/?protocol_version=1.7&game_id=WOT.RU",
        true}},
      {"http://user:secret@127.0.0.1:8080/dir/file.xml",
       {"http", "user", "secret", "127.0.0.1", "8080", "/dir/file.xml", false}},
      {"HTTPS://Example.com", {"https", "", "", "Example.com", "", "/", true}},
      {"ftp://host/a", {"ftp", "", "", "host", "", "/a", false}},
      {"http://host/page#part", {"http", "", "", "host", "", "/page", false}},
      {"not a url", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const RIURI got = ParseURI(c.url);
    EXPECT_EQ(got.Protocol, c.expected.Protocol) << c.url;
    EXPECT_EQ(got.UserName, c.expected.UserName) << c.url;
    EXPECT_EQ(got.Password, c.expected.Password) << c.url;
    EXPECT_EQ(got.Host, c.expected.Host) << c.url;
    EXPECT_EQ(got.Port, c.expected.Port) << c.url;
    EXPECT_EQ(got.Path, c.expected.Path) << c.url;
    EXPECT_EQ(got.IsHTTPS, c.expected.IsHTTPS) << c.url;
  }
}

TEST(DecodeUTF8Body, KeepsValidTextAndReplacesEachBrokenByte) {
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", "abc", "abc"},
      {"mark dropped",
       "\xEF\xBB\xBF"
       "abc",
       "abc"},
      {"only the first mark", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
      {"two to four bytes", "Мир \xE2\x82\xAC \xF0\x9F\x98\x80", "Мир \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"stray continuation", "a\x80z", "a" + r + "z"},
      {"truncated at the end", "a\xE2\x82", "a" + r + r},
      {"broken by ASCII", "\xE2(x", r + "(x"},
      {"overlong two-byte", "\xC0\xAF", r + r},
      {"overlong three-byte", "\xE0\x80\xAF", r + r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"bytes never used", "\xFE\xFF", r + r},
      {"cp1251 text", "\xCC\xE8\xF0", r + r + r},
      {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUTF8Body(c.body), c.text) << c.what;
}

}  // namespace
}  // namespace zelvar
