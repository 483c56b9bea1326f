/*
 * Tests a path's extension against the list for its first folder, and separately remembers which
 * folder and extension pairs have been added. Adding and looking up fold the path through the same
 * key, so separators and ASCII letter case make no difference.
 */
#include "scanner/GameFileKinds.h"

#include "core/AsciiCase.h"
#include "scanner/FileNames.h"

#include <array>

namespace zelvar {
namespace {

constexpr std::array<std::string_view, 6> kResKinds = {".pkg", ".bnk", ".pck", ".wem", ".xml", ".mo"};
constexpr std::array<std::string_view, 6> kProgramKinds = {".exe", ".dll", ".pak", ".dat", ".bin", ".json"};

// "res/text/lc_messages", a NUL, ".mo": the folder with '/' and the extension, lower case.
std::string KindKey(std::string_view relativePath) {
  std::string key = LowerAscii(relativePath);
  for (char& c : key)
    if (c == '\\') c = '/';
  // Copied out, since the resize below cuts the very text the extension was found in.
  const std::string ext(ExtensionOf(key));
  const std::size_t slash = key.rfind('/');
  // "Res\Text\A.MO" keeps "res/text"; a bare file name keeps an empty folder.
  key.resize(slash == std::string::npos ? 0 : slash);
  key += '\0';
  key += ext;
  return key;
}

// The first folder of the path, lower case.
std::string RootOf(std::string_view relativePath) {
  const std::size_t slash = relativePath.find_first_of("/\\");
  return slash == std::string_view::npos ? std::string() : LowerAscii(relativePath.substr(0, slash));
}

}  // namespace

bool IsGameFileKind(std::string_view relativePath) {
  // A path without a separator has an empty root, so it matches neither branch and gives false.
  const std::string root = RootOf(relativePath);
  const std::string_view ext = ExtensionOf(relativePath);
  if (root == "res") return IsExcludedExt(ext, kResKinds);
  if (root == "win32" || root == "win64") return IsExcludedExt(ext, kProgramKinds);
  return false;
}

void TListedKinds::Add(std::string_view relativePath) { kinds_.insert(KindKey(relativePath)); }

bool TListedKinds::Knows(std::string_view relativePath) const { return kinds_.contains(KindKey(relativePath)); }

}  // namespace zelvar
