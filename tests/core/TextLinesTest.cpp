/*
 * Checks splitting at CR LF, LF and CR, and the small helpers that cut text out of a line.
 * SplitLines gives views and SplitLinesOwned gives strings, and both must agree on each case.
 */
#include "core/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvar {
namespace {

TEST(TextLines, SplitsAtEveryLineEndTheGameFilesUse) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A break ends a line and does not open another: "a\n\n" gives "a" and "", not three lines.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks, not one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitLinesOwned(c.text), c.lines) << "text: " << c.text;
    // Views own no text, so they are copied into strings while c.text is alive.
    const std::vector<std::string_view> views = SplitLines(c.text);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines) << "text: " << c.text;
  }
}

TEST(TextLines, BetweenAndTrimBlanks) {
  EXPECT_EQ(Between("<id>WOT.RU</id>", "<id>", "</"), "WOT.RU");
  // If either mark is missing the result is empty.
  EXPECT_EQ(Between("<id>WOT.RU", "<id>", "</"), "");
  EXPECT_EQ(Between("WOT.RU</id>", "<id>", "</"), "");
  EXPECT_EQ(TrimBlanks(" \t v.1.0 #12\r\n"), "v.1.0 #12");
  EXPECT_EQ(TrimBlanks("\r\n "), "");
}

}  // namespace
}  // namespace zelvar
