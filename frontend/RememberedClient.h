// The client "Remember game client selection" keeps between runs.
#pragma once

#include "client/WOTInfo.h"
#include "settings/Globals.h"

#include <string>

namespace zelvar {

// The path to keep for a client that was found or chosen: its executable as the real
// (native) path, or the user's own text when that is a Windows-form path naming the same
// client. Empty when the client is not located: nothing worth keeping.
std::string RememberedClientPath(const RWOTInfo& client, const std::string& given);

// After a scan of a client the user found or chose: the settings keep it when
// remembering is on and it is located.
void RememberClient(RSettingsGlobals& settings, const RWOTInfo& client, const std::string& given);

}  // namespace zelvar
