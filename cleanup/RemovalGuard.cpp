#include "cleanup/RemovalGuard.h"

#include "core/FolderPath.h"
#include "core/WinePrefixFolders.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace zelvar {

namespace fs = std::filesystem;

std::string NormalFolder(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(folder), ec).lexically_normal();
  return WithoutTrailingSeparators(p.string());
}

namespace {

// The real folder behind a path, when it exists; links along the way are resolved.
std::string RealFolder(const std::string& folder) {
  std::error_code ec;
  fs::path real = fs::canonical(fs::path(folder), ec);
  return ec ? std::string() : real.string();
}

// The real path of an entry: its folder resolved, its own name kept (a link is itself).
std::string RealEntry(const std::string& path) {
  const std::string trimmed = WithoutTrailingSeparators(path);
  const std::string folder = RealFolder(ContainingFolder(trimmed));
  if (folder.empty()) return NormalFolder(trimmed);
  return (folder == "/" ? std::string() : folder) + "/" + FileNameOf(trimmed);
}

}  // namespace

TRemovalGuard::TRemovalGuard(const std::vector<std::string>& keep, const std::vector<std::string>& keepFiles,
                             const std::string& winePrefix)
    : prefix_(winePrefix.empty() ? std::string() : RealFolder(winePrefix)) {
  protected_.insert("/");
  for (const auto& file : keepFiles) {
    if (file.empty()) continue;
    files_.insert(RealEntry(file));
    fileNames_.insert(FileNameOf(WithoutTrailingSeparators(file)));
  }
  for (const auto& folder : keep) {
    if (folder.empty()) continue;
    Protect(NormalFolder(folder));
    if (std::string real = RealFolder(folder); !real.empty()) Protect(real);
  }
}

void TRemovalGuard::Protect(const std::string& folder) {
  for (std::string& each : FolderAndItsParents(folder)) protected_.insert(std::move(each));
}

bool TRemovalGuard::IsProtected(const std::string& folder) const {
  if (protected_.count(NormalFolder(folder)) != 0) return true;
  std::string real = RealFolder(folder);
  return !real.empty() && (protected_.count(real) != 0 || IsWinePrefixSystemFolder(real, prefix_));
}

bool TRemovalGuard::IsProtectedFile(const std::string& path) const {
  // Resolving a path costs a system call per folder on its way: only for a name that is kept.
  if (fileNames_.count(FileNameOf(WithoutTrailingSeparators(path))) == 0) return false;
  return files_.count(RealEntry(path)) != 0;
}

}  // namespace zelvar
