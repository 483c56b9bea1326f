// GetWOTInfo: locating a client and reading its record.
#pragma once

#include "client/WOTInfo.h"

#include <string>

namespace zelvar {

// path: empty (search the registries), an executable (".exe": its folder is used) or a
// folder, native or in a Wine prefix's Windows form ("C:\Games\World_of_Tanks\"). Never
// throws; an error on the way sets ReadError and keeps what was filled.
RWOTInfo GetWOTInfo(const std::string& path);

// Why info could not be read, in language (0 Russian, 1 English); empty when it could.
std::string ClientReadError(const RWOTInfo& info, unsigned language);

// The test every caller makes: WOTExe names an existing file.
bool IsClientLocated(const RWOTInfo& info);

}  // namespace zelvar
