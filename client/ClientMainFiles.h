// The client's own main files: what every backup holds and no cleaning may ever remove.
#pragma once

#include <string>
#include <vector>

#include "client/WOTInfo.h"

namespace zelvar {

// WorldOfTanks.exe (and the win32/win64 ones), paths.xml, version.xml, game_info.xml,
// app_type.xml, the launcher with its .cfg, 7z.dll; only the paths the record names.
std::vector<std::string> ClientMainFiles(const RWOTInfo& client);

// The client's game folders (res, win32, win64), with the separator: their content is the
// game's, told from foreign files only by the update server's lists.
std::vector<std::string> ClientGameFolders(const RWOTInfo& client);

}  // namespace zelvar
