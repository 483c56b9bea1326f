/*
 * Finds the last dot or separator; "a.b/c" stops at the slash, giving none.
 */
#include "scanner/FileNames.h"

namespace zelvar {
std::string_view ExtensionOf(std::string_view path) {
  const auto dot = path.find_last_of("./\\");
  if (dot == std::string_view::npos || path[dot] != '.') return {};
  return path.substr(dot);
}

}  // namespace zelvar
