// Environment for tests of locale- and folder-dependent code: variables set for one test,
// a real Russian locale generated with localedef.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace zelvar::test {

// Sets or unsets environment variables and restores them all when destroyed.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment();
  void Set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// A folder for LOCPATH holding "ru_RU.UTF-8", made once with localedef (from the
// "locales" package). Fails the calling test when it cannot be made.
std::string GeneratedLocales();

}  // namespace zelvar::test
