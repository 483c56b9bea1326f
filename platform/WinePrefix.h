// Wine prefixes: where they are, which one holds a folder, and how Windows paths inside
// one map to native paths (through its dosdevices/<letter>: links).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowsPathForm.h"

namespace zelvar {

// The prefix given by --wine-prefix; empty clears it. While set, it is the only prefix
// the search uses.
void SetWinePrefixOption(const std::string& prefix);
std::string WinePrefixOption();

// A folder with drive_c/ and a registry file (system.reg or user.reg).
bool IsWinePrefix(const std::string& folder);
// The known prefixes, each once and with the separator, in search order: --wine-prefix
// alone when given; otherwise WINEPREFIX, ~/.wine, Lutris's (its game configurations,
// then ~/Games/*), Steam's (compatdata/<id>/pfx of World of Tanks' app in every library,
// then of non-Steam shortcuts, where players add Game Center).
std::vector<std::string> KnownWinePrefixes();
// The prefix that holds path: found by walking up from it, or for a Steam game's folder
// (steamapps/common/<dir>) the prefix of the app installed there. Empty when none.
std::string WinePrefixHolding(const std::string& path);

// The native path of a Windows path in the prefix, resolving letter case the way Windows
// ignores it; empty when the drive is not mapped or the text is not a drive path.
std::string WindowsToNative(const std::string& prefix, const std::string& windowsPath);
// The Windows form ("C:\users\...") of a native path: the mapped drive nearest to it;
// empty when no drive reaches it.
std::string NativeToWindows(const std::string& prefix, const std::string& nativePath);
// The real folders of the prefix's drives that lie inside the prefix itself (drive_c and
// the like), each once; a drive mapped outside it (Z: is "/") is none of them.
std::vector<std::string> DrivesInsidePrefix(const std::string& prefix);

}  // namespace zelvar
