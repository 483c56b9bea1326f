/*
 * Checks ParseSuperObject, which reads JSON with comments. Good text gives Data and no place;
 * broken text gives Error, no Data, and where possible the line, column, position and symbol at
 * which reading stopped. Places count from 1, and -1 means there is none.
 */
#include "settings/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvar {
namespace {

TEST(ParseSuperObject, ReadsValidTextWithComments) {
  const RSOResult result = ParseSuperObject("\xEF\xBB\xBF// written by hand\n{\"a\": [1, \"б\"] /* note */}");
  ASSERT_FALSE(result.Error);
  ASSERT_TRUE(result.Data.has_value());
  EXPECT_EQ(result.Data->at("a").at(1), "б");
  EXPECT_EQ(result.Line, -1);
  EXPECT_EQ(result.Symbol, "");
}

TEST(ParseSuperObject, TellsWhereTheTextBreaks) {
  struct Case {
    std::string text;
    int line, column, position;
    std::string symbol;
  };
  const Case cases[] = {
      {"{\"a\": x}", 1, 7, 7, "x"},
      {"{\n  \"a\": 1,\r\n  \"b\": ]\n}", 3, 8, 21, "]"},
      {"{\n\"ключ\": true,\n\"к\": й}", 3, 6, 22, "й"},  // counted in characters, not bytes
      {"{\"a\": 1,}", 1, 9, 9, "}"},
      {"[1 2]", 1, 4, 4, "2"},
      {"{} x", 1, 4, 4, "x"},
      {"{\"a\": 1", 1, 8, 8, ""},  // ended too early: nothing to show
      {"", 1, 1, 1, ""},
  };
  for (const Case& c : cases) {
    const RSOResult result = ParseSuperObject(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(result.Error);
    EXPECT_FALSE(result.Data.has_value());
    EXPECT_EQ(result.Line, c.line);
    EXPECT_EQ(result.Column, c.column);
    EXPECT_EQ(result.Position, c.position);
    EXPECT_EQ(result.Symbol, c.symbol);
  }
}

TEST(ParseSuperObject, ReaderFailuresWithoutAPlaceAreUnknown) {
  // The number is well formed but too large for a double, so there is no spot where the syntax
  // breaks.
  const RSOResult result = ParseSuperObject("{\"a\": 1e999}");
  EXPECT_TRUE(result.Error);
  EXPECT_FALSE(result.Data.has_value());
  EXPECT_EQ(result.Line, -1);
  EXPECT_EQ(result.Column, -1);
  EXPECT_EQ(result.Position, -1);
  EXPECT_EQ(result.Symbol, "");
}

TEST(ParseSuperObject, HostileTextGivesAnErrorNotACrash) {
  EXPECT_TRUE(ParseSuperObject("{\"a\": \"\xC3\"}").Error);  // ill-formed UTF-8
  // C3 needs a second byte, and the quote after it cannot be one, so the quote is the symbol
  // shown.
  EXPECT_EQ(ParseSuperObject("{\"a\": \"\xC3\"}").Symbol, "\"");
  EXPECT_TRUE(ParseSuperObject(std::string(100000, '[')).Error);
  // The length is given because the text would otherwise end at the zero byte.
  EXPECT_TRUE(ParseSuperObject(std::string("{\"a\":\0}", 7)).Error);
}

// Deeper nesting would overflow the stack of whatever copies or writes the value; brackets
// inside strings and comments are no nesting.
TEST(ParseSuperObject, NestingIsLimitedTo256Levels) {
  const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_FALSE(ParseSuperObject(nested(kMaxJsonDepth)).Error);
  const std::string quoted = "\"[[[\\\"[[[\"";  // "[[[\"[[[" as JSON text
  // The outer bracket is one level and the nested part fills the rest exactly, so a single bracket
  // counted from the string or the comments would go over the limit.
  EXPECT_FALSE(ParseSuperObject("[" + quoted + ", // [[[\n /* [[[ */ " + nested(kMaxJsonDepth - 1) + "]").Error);
  for (const std::size_t levels : {kMaxJsonDepth + 1, std::size_t{100000}}) {
    const RSOResult deep = ParseSuperObject(nested(levels));
    EXPECT_TRUE(deep.Error);
    EXPECT_TRUE(deep.TooDeep);
    EXPECT_FALSE(deep.Data.has_value());
    // Reading stops at the first bracket beyond the limit, however many follow.
    EXPECT_EQ(deep.Position, static_cast<std::int32_t>(kMaxJsonDepth + 1));
    EXPECT_EQ(deep.Symbol, "[");
  }
}

}  // namespace
}  // namespace zelvar
