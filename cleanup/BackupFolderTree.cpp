#include "cleanup/BackupFolderTree.h"

#include <filesystem>
#include <system_error>

#include "client/PathText.h"
#include "core/FolderPath.h"

namespace zelvar {

namespace fs = std::filesystem;

namespace {

std::string Walk(const fs::path& folder, const std::string& prefix, TBackupItemList& items, bool withDotFolders) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec == std::errc::no_such_file_or_directory) return {};  // removed since the scan
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const std::string name = Utf8Path(entry.path().filename());
    std::error_code typeError;
    // The type comes from the folder read itself; a link is never followed.
    const fs::file_type type = entry.symlink_status(typeError).type();
    if (typeError) continue;  // vanished since the folder was read
    if (type == fs::file_type::directory) {
      if (name.front() == '.' && !withDotFolders) continue;
      std::string problem = Walk(entry.path(), prefix + name + "/", items, withDotFolders);
      if (!problem.empty()) return problem;
    } else if (type == fs::file_type::regular || type == fs::file_type::symlink) {
      items.Add(Utf8Path(entry.path()), prefix + name);
    }
    // Pipes, sockets and devices hold no file content to keep.
  }
  if (ec) return "cannot read the folder " + Utf8Path(folder) + ": " + ec.message();
  return {};
}

}  // namespace

std::string AddFolderTree(const std::string& folder, const std::string& prefix, TBackupItemList& items,
                          bool withDotFolders) {
  const std::string root = WithoutTrailingSeparators(folder);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(FsPath(root), ec);
  if (status.type() == fs::file_type::not_found) return {};
  if (ec) return "cannot read the folder " + root + ": " + ec.message();
  if (status.type() == fs::file_type::symlink) {
    // The whole folder is a link: keep the link, as the deletion removes only the link.
    items.Add(root, WithoutTrailingSeparators(prefix));
    return {};
  }
  if (status.type() != fs::file_type::directory) return {};
  return Walk(FsPath(root), prefix, items, withDotFolders);
}

}  // namespace zelvar
