// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zelvar::testing {

// Owns its folder: the destructor deletes the whole tree, so copying is disabled, as two owners
// would remove the same folder.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    // The random number keeps test processes running at the same time apart.
    root_ = std::filesystem::temp_directory_path() / ("zelvar-integrity-" + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  ~TempFolder() {
    // With an error code remove_all reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Joining an empty path would add a closing separator, so the root is returned as it is.
  std::filesystem::path Path(const std::string& relative = {}) const { return relative.empty() ? root_ : root_ / relative; }

  std::filesystem::path Write(const std::string& relative, const std::string& content) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::filesystem::path root_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zelvar::testing
