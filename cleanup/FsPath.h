// Program text (UTF-8) to and from std::filesystem paths, the same on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvar {

inline std::filesystem::path FsPath(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace zelvar
