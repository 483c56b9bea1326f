// What the window tests share: the scripted answerer, a bare PATH and a temporary folder.
#pragma once

#include "tests/support/ScriptedInterface.h"
#include "tests/support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace zelvar::test {

// PATH names only the given folder (made empty) while it lives: no helper program is found.
class TEnvironmentPath {
 public:
  explicit TEnvironmentPath(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    if (const char* old = std::getenv("PATH")) saved_ = old;
    setenv("PATH", folder.c_str(), 1);
  }
  ~TEnvironmentPath() { setenv("PATH", saved_.c_str(), 1); }
  TEnvironmentPath(const TEnvironmentPath&) = delete;
  TEnvironmentPath& operator=(const TEnvironmentPath&) = delete;

 private:
  std::string saved_ = "/usr/bin:/bin";
};

// The shared temporary folder, its paths as std::filesystem::path.
class TTempFolder : public TempTree {
 public:
  std::filesystem::path Path(const std::string& relative = {}) const {
    return relative.empty() ? Root() : Root() / relative;
  }
};

}  // namespace zelvar::test
