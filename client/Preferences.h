// The game's per-user preferences file, whose folder is also the game's cache.
#pragma once

#include <string>

namespace zelvar {

// preferences.xml (preferences_ct.xml for a common test client) in the game's roaming
// application data: inside the Wine prefix when one is given (its user's "AppData" shell
// folder), else the user's own. A Lesta client is looked for in Lesta\MirTankov first.
// Empty when the file does not exist.
std::string GetPreferencesPath(bool commonTest, bool isLesta = false, const std::string& winePrefix = {});

}  // namespace zelvar
