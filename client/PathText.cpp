/*
 * Takes path texts apart at separators and dots without asking the disk. Folder results keep their
 * trailing separator, so a file name can be appended directly.
 */
#include "client/PathText.h"

#include "core/AsciiCase.h"

#include <algorithm>

#include <system_error>

namespace zelvar {

std::string ExtractFilePath(std::string_view path, std::string_view separators) {
  const auto slash = path.find_last_of(separators);
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileExt(std::string_view path, std::string_view separators) {
  const auto slash = path.find_last_of(separators);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The dot is sought in the name alone, so "/g.1/app" has no extension, while ".cfg" is all
  // extension.
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string ParentFolder(std::string_view folder) {
  const std::string path = WithoutTrailingSeparators(std::string(folder));
  // "/games/wot/" gives "/games/". Without the check the root would be its own parent.
  return path == "/" ? std::string() : ExtractFilePath(path);
}

bool IsBitnessFolder(std::string_view folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.remove_suffix(1);
  const auto slash = folder.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
  return SameTextAscii(name, "win32") || SameTextAscii(name, "win64");
}

std::string ChangeExtension(const std::string& path, const std::string& extension) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/g.1/app" with ".cfg" becomes
  // "/g.1/app.cfg".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
  return path.substr(0, dot) + extension;
}

}  // namespace zelvar
