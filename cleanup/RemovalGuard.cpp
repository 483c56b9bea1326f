#include "cleanup/RemovalGuard.h"

#include "core/FolderPath.h"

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

}  // namespace

TRemovalGuard::TRemovalGuard(const std::vector<std::string>& keep) {
  protected_.insert("/");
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
  return !real.empty() && protected_.count(real) != 0;
}

}  // namespace zelvar
