/*
 * Cuts and joins paths purely as text around '/', without asking the file system.
 */
#include "core/FolderPath.h"

namespace zelvar {

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string IncludeTrailingSeparator(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ContainingFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::vector<std::string> FolderAndItsParents(const std::string& folder) {
  std::vector<std::string> folders;
  for (std::string current = folder;;) {
    folders.push_back(current);
    if (current == "/") break;
    const auto slash = current.rfind('/');
    // Either branch shortens the text or gives "/", so the loop reaches its break: "/a/b" yields
    // "/a/b", "/a", "/". A bare name goes straight to "/".
    current = slash == std::string::npos || slash == 0 ? std::string("/") : current.substr(0, slash);
  }
  return folders;
}

}  // namespace zelvar
