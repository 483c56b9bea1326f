// The game's per-user preferences file, whose folder is also the game's cache.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// preferences.xml (preferences_ct.xml for a common test client) in the game's roaming
// application data: inside the Wine prefix when one is given (its user's "AppData" shell
// folder), else the user's own. A Lesta client is looked for in Lesta\MirTankov first.
// Empty when the file does not exist.
std::string GetPreferencesPath(bool commonTest, bool isLesta = false, const std::string& winePrefix = {});

// The game's cache folder of a client (with the separator): the folder of its
// preferences.xml when the record names one, else where the game makes it in the roaming
// application data (inside the client's Wine prefix when it has one), Lesta's in
// Lesta/MirTankov. Empty when the roaming folder is not known.
std::string GameCacheFolderOf(const std::string& preferencesXml, bool isLesta, const std::string& winePrefix);

// The cache files a cleanup keeps when asked to: preferences.xml and preferences_ct.xml
// in any letter case, and every file below an "xvm/tokens/" folder. The scan lists only
// what this lets go, the deletion removes only that.
bool IsKeptCacheFile(std::string_view path, bool keepPreferences, bool keepXVMTokens);

}  // namespace zelvar
