/*
 * Decides by text alone whether a resolved path is one of a Wine prefix's own folders. The path is
 * first cut relative to dosdevices or drive_c, then its components are compared by depth and name,
 * so the disk is never touched.
 */
#include "core/WinePrefixFolders.h"

#include "core/AsciiCase.h"

#include <string_view>
#include <vector>

namespace zelvar {
namespace {

bool Below(std::string_view path, std::string_view folder, std::string_view& rest) {
  if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
  if (path.size() == folder.size()) {
    rest = {};
    return true;
  }
  // The next character must be a separator, or "/p/drive_c2" would pass as lying below
  // "/p/drive_c".
  if (path[folder.size()] != '/') return false;
  rest = path.substr(folder.size() + 1);
  return true;
}

std::vector<std::string_view> Components(std::string_view rest) {
  std::vector<std::string_view> parts;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    parts.push_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return parts;
}

}  // namespace

bool IsWinePrefixSystemFolder(const std::string& resolvedFolder, const std::string& resolvedPrefix) {
  if (resolvedPrefix.empty() || resolvedPrefix == "/") return false;
  std::string_view rest;
  if (Below(resolvedFolder, resolvedPrefix + "/dosdevices", rest)) return true;
  if (!Below(resolvedFolder, resolvedPrefix + "/drive_c", rest) || rest.empty()) return false;
  const std::vector<std::string_view> parts = Components(rest);
  const auto is = [&](std::size_t i, std::string_view name) {
    return i < parts.size() && SameTextAscii(parts[i], name);
  };
  if (is(0, "windows")) return true;
  if (parts.size() == 1)
    return is(0, "users") || is(0, "programdata") || is(0, "program files") || is(0, "program files (x86)");
  if (!is(0, "users")) return false;
  // users/ann/AppData/Local has four parts and is protected; users/ann/AppData/Local/Temp has five
  // and is not.
  return parts.size() <= 3 || (parts.size() == 4 && is(2, "appdata"));
}

}  // namespace zelvar
