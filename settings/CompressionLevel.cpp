/*
 * Bounds incoming compression levels; the command line and the menu share one lookup in the
 * offered list.
 */
#include "settings/CompressionLevel.h"

#include <algorithm>
#include <iterator>

namespace zelvar {
namespace {

int OfferedIndex(std::int64_t level) {
  // Compared at full width, so 257 is not taken for 1.
  const auto* found = std::find(std::begin(kOfferedCompressionLevels), std::end(kOfferedCompressionLevels), level);
  return found == std::end(kOfferedCompressionLevels) ? -1 : static_cast<int>(found - kOfferedCompressionLevels);
}

}  // namespace

std::uint8_t CompressionLevelFromSettings(std::int64_t stored) {
  // Masked before capping: 256 gives 0, while -1 gives 255 and so 7.
  return std::min(static_cast<std::uint8_t>(stored & 0xFF), kHighestCompressionLevel);
}

std::uint8_t CompressionLevelFromCommandLine(std::int64_t given) {
  return OfferedIndex(given) < 0 ? kDefaultCompressionLevel : static_cast<std::uint8_t>(given);
}

// Level 5 gives item 2; level 3 gives -1, raised to 0.
int CompressionMenuItem(std::uint8_t level) { return std::max(OfferedIndex(level), 0); }

}  // namespace zelvar
