// Any text as the launchers' files that name Wine prefixes: Steam's libraryfolders.vdf
// and appmanifest_*.acf, Lutris's game configurations.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/LauncherConfigText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)zelvar::ParseAppManifest(text);
  (void)zelvar::SteamLibraryPaths(text);
  (void)zelvar::LutrisPrefixes(text);
  return 0;
}
