// Test support: temporary folder trees, Wine prefixes inside them, and an environment
// that points the prefix search at them.
#pragma once

#include "platform/WinePrefix.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zelvar::test {

namespace fs = std::filesystem;

inline std::string FixturePath(const std::string& relative) {
  return std::string(ZELVAR_SOURCE_DIR) + "/tests/platform/wine/fixtures/" + relative;
}

inline std::string RealClientFixture(const std::string& relative) {
  return std::string(ZELVAR_FIXTURES_DIR) + "/real/StranikS-Scan_WorldOfTanks-Decompiled/" + relative;
}

inline std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& file, const std::string& content = {}) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// The shared temporary folder, its paths as std::filesystem::path.
class TTempDir : public zelvar::test::TempTree {
 public:
  const fs::path& Path() const { return Root(); }
  // root/relative as text; a relative path ending with '/' keeps it.
  std::string operator/(const std::string& relative) const { return (Root() / relative).string(); }
};

// Sets environment variables for one test and puts the old values back.
class TEnvironment {
 public:
  ~TEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    SetWinePrefixOption("");
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  // A home of its own and no prefix named by the environment or the command line.
  void IsolateHome(const fs::path& home) {
    fs::create_directories(home);
    Set("HOME", home.string());
    Set("WINEPREFIX", std::nullopt);
    Set("XDG_CONFIG_HOME", std::nullopt);
    Set("XDG_DATA_HOME", std::nullopt);
    SetWinePrefixOption("");
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// A registry file as Wine writes it; values are given already in Wine's escaped form
// for anything beyond ASCII, and keys and texts are escaped here for \ and ".
class TRegFile {
 public:
  explicit TRegFile(std::string relativeTo = "REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000")
      : text_("WINE REGISTRY Version 2\n;; All keys relative to " + relativeTo + "\n\n#arch=win64\n") {}

  TRegFile& Key(const std::string& key) {
    text_ += "\n[" + Escape(key) + "] 1797903609\n#time=1dd91b560ed5f86\n";
    return *this;
  }
  // An empty name is the default value.
  TRegFile& String(const std::string& name, const std::string& value) {
    text_ += (name.empty() ? std::string("@") : "\"" + Escape(name) + "\"") + "=\"" + Escape(value) + "\"\n";
    return *this;
  }
  TRegFile& Raw(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  static std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
    return out;
  }
  std::string text_;
};

// A prefix as wineboot leaves it: drive_c, the c: and z: links and the registry files.
inline void MakePrefix(const fs::path& prefix, const std::string& userReg, const std::string& systemReg = {}) {
  fs::create_directories(prefix / "drive_c/users/steamuser/AppData/Roaming");
  fs::create_directories(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
  fs::create_directory_symlink("/", prefix / "dosdevices/z:");
  WriteFile(prefix / "user.reg", userReg.empty() ? TRegFile().Text() : userReg);
  WriteFile(prefix / "system.reg", systemReg.empty() ? TRegFile("REGISTRY\\\\Machine").Text() : systemReg);
}

}  // namespace zelvar::test
