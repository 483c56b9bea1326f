// What the window tests share: the scripted answerer, a bare PATH and a temporary folder.
#pragma once

#include "tests/support/ScriptedInterface.h"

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

class TTempFolder {
 public:
  TTempFolder() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("zelvar-ui-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  std::filesystem::path Path(const std::string& relative = {}) const {
    return relative.empty() ? root_ : root_ / relative;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace zelvar::test
