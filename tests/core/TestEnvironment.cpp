#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace zelvar::test {

namespace fs = std::filesystem;

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : saved_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value) {
  if (!saved_.count(name)) {
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}

std::string GeneratedLocales() {
  const fs::path folder = fs::path(ZELVAR_BINARY_DIR) / "test-locales";
  const fs::path locale = folder / "ru_RU.UTF-8";
  if (fs::exists(locale / "LC_NUMERIC")) return folder.string();
  // Tests run in parallel: each makes its own copy and the first rename wins.
  std::random_device random;
  const fs::path mine = folder / ("making-" + std::to_string(random()));
  fs::create_directories(mine);
  const std::string command = "localedef -i ru_RU -f UTF-8 '" + mine.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  std::error_code error;
  if (fs::exists(mine / "LC_NUMERIC")) fs::rename(mine, locale, error);
  fs::remove_all(mine, error);
  EXPECT_TRUE(fs::exists(locale / "LC_NUMERIC"))
      << "localedef could not make ru_RU.UTF-8 (status " << status << "); install the \"locales\" package";
  return folder.string();
}

}  // namespace zelvar::test

// glibc's newlocale never frees the search list it builds from LOCPATH, which only the
// tests set; the leak sanitizer is told to let that one pass.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }
