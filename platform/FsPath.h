// The one conversion between the program's UTF-8 paths and std::filesystem, for the code
// outside the portable layers that works with std::filesystem itself (tests, tools,
// benchmarks, the backends). The portable layers use platform/FileSystem.h instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelvar {

// The same bytes on Linux; on Windows the UTF-16 form of the UTF-8 text.
std::filesystem::path FsPath(std::string_view utf8);
// The path's UTF-8 text with forward slashes on every system: the program's own form.
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace zelvar
