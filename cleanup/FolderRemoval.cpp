#include "cleanup/FolderRemoval.h"

#include "core/AsciiCase.h"
#include "core/FolderPath.h"

#include <filesystem>
#include <system_error>

namespace zelvar {

namespace fs = std::filesystem;

bool SameFolderIgnoringCase(const std::string& a, const std::string& b) {
  return LowerAscii(WithoutTrailingSeparators(a)) == LowerAscii(WithoutTrailingSeparators(b));
}

bool TFolderRemover::RemoveEntry(const std::string& path, bool isFolder) {
  if (!isFolder && guard_.IsProtectedFile(path)) {
    log_.Protected.push_back(path);
    return false;
  }
  if (log_.DryRun) {
    // A folder named by several files of a list would go once.
    if (!log_.RemovedSet.insert(WithoutTrailingSeparators(path)).second) return true;
    log_.Removed.push_back(path);
    if (log_.OnRemoved) log_.OnRemoved(log_.Removed.size());
    return true;
  }
  std::error_code ec;
  bool removed = fs::remove(fs::path(path), ec);
  if (removed) {
    log_.Removed.push_back(path);
    if (log_.OnRemoved) log_.OnRemoved(log_.Removed.size());
  } else if (ec && ec != std::errc::directory_not_empty) {
    // Gone already (another run, the game) is no failure, and a folder that is not empty
    // is none of RemoveEmptyFolders; anything else is.
    log_.Failed.push_back(path);
  }
  return removed;
}

void TFolderRemover::DeleteFile(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return;  // already gone
  if (fs::is_directory(st)) return;
  RemoveEntry(path, false);
}

void TFolderRemover::RemoveTree(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> folders;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    // The type comes from the directory read; a link is never followed.
    if (!entry.is_symlink(typeError) && entry.is_directory(typeError))
      folders.push_back(entry.path().string());
    else
      RemoveEntry(entry.path().string(), false);
  }
  if (ec) log_.Failed.push_back(folder);
  for (const auto& sub : folders) {
    if (guard_.IsProtected(sub)) {
      log_.Protected.push_back(sub);
      continue;
    }
    RemoveTree(sub);
  }
  RemoveEntry(folder, true);
}

void TFolderRemover::DeleteFolderTree(const std::string& folder, const std::string& except) {
  if (folder.empty()) return;
  if (!except.empty() && SameFolderIgnoringCase(folder, except)) return;
  const std::string path = WithoutTrailingSeparators(folder);
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return;
  if (fs::is_symlink(st)) {
    RemoveEntry(path, false);
    return;
  }
  if (!fs::is_directory(st)) return;
  if (guard_.IsProtected(path)) {
    log_.Protected.push_back(path);
    return;
  }
  RemoveTree(path);
}

bool TFolderRemover::IsEmptyNow(const std::string& folder) const {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (log_.RemovedSet.count(it->path().string()) == 0) return false;
  return !ec;
}

void TFolderRemover::RemoveEmptyFolders(const std::string& folder, const std::string& stop) {
  std::string f = WithoutTrailingSeparators(folder);
  if (f.empty()) return;
  const std::string s = WithoutTrailingSeparators(stop);
  if (!s.empty() && SameFolderIgnoringCase(f, s)) return;
  // Only a stop folder that encloses the folder limits the walk; the guard limits it always.
  size_t limit = 1;
  if (!s.empty()) {
    const std::string lowerF = LowerAscii(f);
    const std::string lowerS = LowerAscii(s) + "/";
    if (lowerF.rfind(lowerS, 0) == 0) limit = s.size();
  }
  while (f.size() > limit) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(f, ec);
    if (ec || !fs::is_directory(st) || guard_.IsProtected(f)) break;
    if (log_.DryRun) {
      if (!IsEmptyNow(f)) break;
      RemoveEntry(f, true);
    } else if (!RemoveEntry(f, true)) {
      break;
    }
    f = fs::path(f).parent_path().string();
  }
}

}  // namespace zelvar
