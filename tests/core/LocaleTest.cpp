/*
 * Checks what is taken from the locale variables: whether the language is Russian, the decimal
 * separator and the short date. Variables are changed through ScopedEnvironment, which restores
 * them when destroyed, so cases do not affect each other. The UserLocale fixture points LOCPATH at
 * a generated ru_RU.UTF-8, so that locale need not be installed on the system.
 */
#include "TestEnvironment.h"
#include "core/Format.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>
#include <string>

namespace zelvar {
namespace {

using test::ScopedEnvironment;

// Removes what the session running the tests may have set. The old values are kept in env, so they
// return when the caller's object is destroyed.
void ClearLocaleVariables(ScopedEnvironment& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANG", "LANGUAGE"})
    env.Set(name, std::nullopt);
}

TEST(SystemLanguage, RussianOnlyWhenTheFirstSetVariableNamesRussian) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool russian;
  };
  // LC_ALL comes before LC_MESSAGES and that before LANG; the first one that is not empty decides
  // alone, so LC_ALL=C hides a Russian LANG. "rue_SK" shows that beginning with "ru" is not
  // enough.
  const Case cases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", true},      {nullptr, nullptr, "ru", true},
      {nullptr, nullptr, "ru_UA.UTF-8@euro", true}, {nullptr, nullptr, "uk_UA.UTF-8", false},
      {nullptr, nullptr, "en_US.UTF-8", false},     {nullptr, nullptr, "rue_SK", false},
      {nullptr, nullptr, nullptr, false},           {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", true},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", false},   {"", "", "ru_RU.UTF-8", true},  // empty counts as unset
      {"ru_RU.KOI8-R", nullptr, "en_US", true},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    ClearLocaleVariables(env);
    // Null means unset, which is a different case from a variable set to an empty string.
    const auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    env.Set("LC_ALL", value(c.lcAll));
    env.Set("LC_MESSAGES", value(c.lcMessages));
    env.Set("LANG", value(c.lang));
    EXPECT_EQ(IsSystemLanguageRussian(), c.russian)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

class UserLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearLocaleVariables(env_);
    env_.Set("LOCPATH", test::GeneratedLocales());
  }
  // Lives for the whole test; a ScopedEnvironment inside a test goes first and returns to this
  // prepared state.
  ScopedEnvironment env_;
};

TEST_F(UserLocale, DecimalSeparatorFollowsTheNumberCategory) {
  struct Case {
    const char* variable;
    const char* value;
    const char* separator;
  };
  const Case cases[] = {
      {"LANG", "ru_RU.UTF-8", ","},        {"LC_NUMERIC", "ru_RU.UTF-8", ","},
      {"LC_ALL", "ru_RU.UTF-8", ","},      {"LANG", "C", "."},
      {"LANG", "xx_XX.UTF-8", "."},  // not installed
      {"LC_MESSAGES", "ru_RU.UTF-8", "."},
  };
  for (const Case& c : cases) {
    // A new scope for each case: LC_ALL=ru_RU.UTF-8 left over from one would outrank LANG=C in the
    // next.
    ScopedEnvironment env;
    env.Set(c.variable, c.value);
    EXPECT_EQ(UserDecimalSeparator(), c.separator) << c.variable << "=" << c.value;
  }
  ScopedEnvironment env;
  env.Set("LANG", "ru_RU.UTF-8");
  env.Set("LC_NUMERIC", "C");
  EXPECT_EQ(UserDecimalSeparator(), ".");
}

TEST_F(UserLocale, ReadingTheUserLocaleLeavesTheProcessLocaleAlone) {
  env_.Set("LC_ALL", "ru_RU.UTF-8");
  // With a null pointer setlocale only queries. The name is copied because a later setlocale call
  // may overwrite its buffer.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  EXPECT_EQ(UserDecimalSeparator(), ",");
  UserShortDateToday();
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

// Qt switches the C locale to the user's on start; the sizes must not change with it.
TEST_F(UserLocale, SizesKeepTheirSeparatorWhenTheCLocaleChanges) {
  env_.Set("LC_ALL", "ru_RU.UTF-8");
  // The empty name takes the locale from the environment. If that failed, the C locale would still
  // use "." and the check below would prove nothing.
  ASSERT_NE(std::setlocale(LC_NUMERIC, ""), nullptr);
  SetDecimalSeparator(".");
  EXPECT_EQ(FormatSize(1536), "1.50 Kb");
  // The C locale belongs to the process and env_ does not restore it.
  std::setlocale(LC_NUMERIC, "C");
}

TEST_F(UserLocale, ShortDateInTheUserFormat) {
  env_.Set("LC_TIME", "ru_RU.UTF-8");
  // The date changes daily, so only its shape is matched.
  EXPECT_TRUE(std::regex_match(UserShortDateToday(), std::regex(R"(\d\d\.\d\d\.\d{4})"))) << UserShortDateToday();
  env_.Set("LC_TIME", "C");
  EXPECT_TRUE(std::regex_match(UserShortDateToday(), std::regex(R"(\d\d/\d\d/\d\d)"))) << UserShortDateToday();
}

}  // namespace
}  // namespace zelvar
