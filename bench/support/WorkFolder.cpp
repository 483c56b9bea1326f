/*
 * A marker file inside the folder decides what may be deleted: claiming writes it, and both
 * emptying and removal look for it first.
 */
#include "bench/support/WorkFolder.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zelvar::bench {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMark = ".zelvar-bench-work";

bool Marked(const fs::path& folder) {
  // The link status keeps a symbolic link with the mark's name from counting, and a missing folder
  // gives false instead of an exception.
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(folder / kMark, ec));
}

}  // namespace

void ClaimWorkFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (fs::exists(status) && !fs::is_directory(status)) throw std::runtime_error(folder.string() + " is not a folder");
  if (fs::exists(status) && !Marked(folder) && !fs::is_empty(folder))
    throw std::runtime_error(folder.string() + " holds files this benchmark did not make; name a new or empty folder");
  // The mark itself is skipped, so a folder whose emptying broke off halfway can still be claimed
  // next time.
  if (Marked(folder))
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != kMark) fs::remove_all(entry.path());
  fs::create_directories(folder);
  std::ofstream(folder / kMark) << "made by a Zelvar benchmark; removed with it\n";
  // A stream that fails to open or write does not throw by default, so the mark is looked for
  // again.
  if (!Marked(folder)) throw std::runtime_error("cannot mark " + folder.string());
}

bool ClaimWorkFolderFor(const char* program, const fs::path& folder) {
  try {
    ClaimWorkFolder(folder);
    return true;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return false;
  }
}

void RemoveWorkFolder(const fs::path& folder) {
  if (Marked(folder)) fs::remove_all(folder);
}

}  // namespace zelvar::bench
