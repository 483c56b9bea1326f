/*
 * Runs texts through FourPartVersion and expects one to four numbers to come out as exactly four,
 * and anything else as 0.0.0.0.
 */
#include "settings/ProgramVersion.h"

#include <gtest/gtest.h>

#include <regex>

namespace zelvar {
namespace {

TEST(ProgramVersion, AlwaysFourNumbers) {
  struct Case {
    const char* text;
    const char* version;
  };
  // 65535 is the largest part accepted: 1.65536 voids the whole text, while 1.4 is filled up to
  // 1.4.0.0.
  const Case cases[] = {
      {"1.3.4.253", "1.3.4.253"},
      {"0.1.0.1", "0.1.0.1"},
      {"1.4", "1.4.0.0"},
      {"7", "7.0.0.0"},
      {"65535.0.0.65535", "65535.0.0.65535"},
      {"1.65536", "0.0.0.0"},
      {"1.2.3.4.5", "0.0.0.0"},
      {"", "0.0.0.0"},
      {"1..2", "0.0.0.0"},
      {"1.2.", "0.0.0.0"},
      {"v1.2", "0.0.0.0"},
      {"1.-2", "0.0.0.0"},
      {"01.002", "1.2.0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FourPartVersion(c.text), c.version) << c.text;
  EXPECT_TRUE(std::regex_match(ProgramVersionText(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")));
}

}  // namespace
}  // namespace zelvar
