// A folder tree in the temporary folder for a test, removed with everything in it when
// the test ends. The one temporary folder of every suite: the suites that want paths as
// std::filesystem::path take it through a thin view of their own.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace zelvar::test {

// The file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempTree {
 public:
  // A folder no one else has: a name already taken is never shared.
  // Its path has no links in it, so a test may compare it with a resolved one.
  TempTree() {
    std::random_device rd;
    const std::filesystem::path temp = std::filesystem::canonical(std::filesystem::temp_directory_path());
    do root_ = temp / ("zelvar-test-" + std::to_string(rd()) + std::to_string(rd()));
    while (!std::filesystem::create_directory(root_));
  }
  ~TempTree() {
    std::error_code ec;
    // Read-only files and folders must not outlive the test; links have no bits of their own.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code ignored;
      if (!it->is_symlink(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root with the separator, or a path below it; a name ending with '/' is a folder path.
  std::string Path(const std::string& relative = "") const { return root_.generic_string() + "/" + relative; }

  // Writes the file, making its folders; its absolute path. A fixture that cannot be
  // written throws, so no test runs on a file that is not there.
  std::string File(const std::string& relative, std::string_view content = "x") const {
    const std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + p.string());
    return p.generic_string();
  }
  // Makes the folder; its absolute path with the separator.
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return Path(relative.empty() || relative.back() == '/' ? relative : relative + "/");
  }
  void Link(const std::string& target, const std::string& relative) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::filesystem::create_symlink(target, root_ / relative);
  }
  // True for anything at the path, a broken link included.
  bool Exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative, ec));
  }
  std::string Read(const std::string& relative) const { return ReadWholeFile(root_ / relative); }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace zelvar::test
