// Environment for tests of locale- and folder-dependent code: variables set for one test,
// a fresh temporary folder, a real Russian locale generated with localedef.
#pragma once

#include <filesystem>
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

// A new empty folder, removed with everything in it when destroyed.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A folder for LOCPATH holding "ru_RU.UTF-8", made once with localedef (from the
// "locales" package). Fails the calling test when it cannot be made.
std::string GeneratedLocales();

}  // namespace zelvar::test
