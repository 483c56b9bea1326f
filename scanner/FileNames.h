// Small text rules the walkers share: extensions, letter case, the extension tables.
#pragma once

#include "core/AsciiCase.h"

#include <array>
#include <string>
#include <string_view>

namespace zelvar {

// The extension of a file name or path from the name's last dot, dot included; empty
// when the name has no dot.
std::string_view ExtensionOf(std::string_view path);
inline constexpr std::array<std::string_view, 7> kLogExtensions = {".log",  ".bak", ".old", ".tmp",
                                                                   ".temp", ".~~~", ".$??"};
inline constexpr std::array<std::string_view, 12> kImageExtensions = {".bmp", ".jpg", ".jpeg", ".jpe",  ".jp2", ".gif",
                                                                      ".png", ".tga", ".tif",  ".tiff", ".eps", ".psd"};
inline constexpr std::string_view kReplayExtension = ".wotreplay";

// True when ext equals one of the entries, ignoring letter case. The entries are plain
// text: ".$??" is not a wildcard.
template <class Entries>
bool IsExcludedExt(std::string_view ext, const Entries& entries) {
  for (std::string_view entry : entries)
    if (SameTextAscii(ext, entry)) return true;
  return false;
}

}  // namespace zelvar
