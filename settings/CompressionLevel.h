// The backup's compression level, every rule of it in one place: the levels offered, the
// default, and how each road reads a level it is given.
#pragma once

#include <cstdint>

namespace zelvar {

// 0 stores, 1 to 7 compress with Deflate64; the settings menu offers these, in its order.
inline constexpr std::uint8_t kOfferedCompressionLevels[4] = {0, 1, 5, 7};
inline constexpr std::uint8_t kDefaultCompressionLevel = 1;
inline constexpr std::uint8_t kHighestCompressionLevel = 7;

// The settings file's number: its low byte, a level above the highest read as the highest
// (3 stays 3, though the menu does not offer it).
std::uint8_t CompressionLevelFromSettings(std::int64_t stored);
// The command line's number: an offered level other than the default stays, anything
// else is the default.
std::uint8_t CompressionLevelFromCommandLine(std::int64_t given);
// The menu item that shows level checked; a level the menu does not offer shows the first
// item (storing), which the menu's own level then becomes.
int CompressionMenuItem(std::uint8_t level);

}  // namespace zelvar
