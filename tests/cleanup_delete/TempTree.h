// A folder tree in the temporary folder, removed when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// The object owns its root folder from construction to destruction, and the paths it hands out
// point below that root, so keep it alive as long as they are used.
class TempTree {
 public:
  TempTree() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("zelvar-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempTree() {
    // Every call here takes an error code, so a failure is not thrown out of the destructor. An
    // error ends the permissions walk early, but removal is still tried.
    std::error_code ec;
    // Read-only files must not outlive the test.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
    std::filesystem::remove_all(root_, ec);
  }
  // Two copies would share one root, and the first to be destroyed would remove it under the
  // other.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // Absolute path of a relative name; a name ending with '/' is a folder path.
  std::string Path(const std::string& relative = "") const { return (root_ / relative).string(); }

  std::string File(const std::string& relative, const std::string& content = "x") const {
    std::filesystem::path p = root_ / relative;
    // An output stream does not create folders, so the parents must exist first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return (root_ / relative).string() + "/";
  }
  bool Exists(const std::string& relative) const {
    // The link itself is examined, so a symlink whose target is gone still counts as existing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative, ec));
  }
  std::string Read(const std::string& relative) const {
    // A missing file reads as an empty string, the same as an empty one.
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path root_;
};
