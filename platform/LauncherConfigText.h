// The text of the launchers' own files that tell where Wine prefixes are: Steam's
// libraryfolders.vdf and appmanifest_*.acf, and Lutris's game configurations (.yml).
// Outside input: whatever the text, reading gives what it could, never more.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// The quoted strings of a Valve KeyValues file, in order; braces and comments are skipped.
std::vector<std::string> VdfTokens(std::string_view text);

struct RSteamApp {
  std::string Id;
  std::string Name;
  std::string InstallDir;
};

// An appmanifest_*.acf; none without an app id.
std::optional<RSteamApp> ParseAppManifest(std::string_view text);
// The library folders a libraryfolders.vdf names (either of its two layouts), in order.
std::vector<std::string> SteamLibraryPaths(std::string_view text);
// The "prefix:" values of a Lutris game configuration, quotes taken off, in order.
std::vector<std::string> LutrisPrefixes(std::string_view text);

}  // namespace zelvar
