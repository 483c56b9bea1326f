#include "core/Base64.h"
#include "settings/StoredPath.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvar {
namespace {

TEST(StoredPath, WhatCodePage1251HoldsIsStoredAsTheWindowsProgramDid) {
  struct Case {
    std::string path;
    std::string base64;  // Base64 of the path's code page 1251 bytes
  };
  const Case cases[] = {
      {"D:\\Игры\\World_of_Tanks\\WorldOfTanks.exe", "RDpcyOPw+1xXb3JsZF9vZl9UYW5rc1xXb3JsZE9mVGFua3MuZXhl"},
      {"C:\\Games\\World_of_Tanks\\WorldOfTanks.exe", "QzpcR2FtZXNcV29ybGRfb2ZfVGFua3NcV29ybGRPZlRhbmtzLmV4ZQ=="},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeStoredPath(c.path), c.base64);
    EXPECT_EQ(DecodeStoredPath(c.base64), c.path);
  }
}

TEST(StoredPath, EveryOtherPathSurvivesUnchanged) {
  const std::string paths[] = {
      "/home/игрок/Documents/Zelvar/Backup.zip",
      "/home/ä/日本/😀.zip",               // outside the code page
      "/home/user/\xFF\xFE broken \xC3",  // bytes that are not UTF-8
      "п»їstarts like the mark",          // would read back as the other form
      "\xEF\xBB\xBF",
  };
  for (const std::string& path : paths) {
    const std::string stored = EncodeStoredPath(path);
    EXPECT_EQ(DecodeStoredPath(stored), path) << path;
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
  }
  // The Cyrillic path above fits the code page, so it keeps the Windows program's form.
  EXPECT_EQ(Base64Decode(EncodeStoredPath(paths[0])), "/home/\xE8\xE3\xF0\xEE\xEA/Documents/Zelvar/Backup.zip");
}

TEST(StoredPath, TextThatIsNotBase64GivesNothing) {
  EXPECT_FALSE(DecodeStoredPath("not base64!").has_value());
  EXPECT_FALSE(DecodeStoredPath("Z").has_value());
}

}  // namespace
}  // namespace zelvar
