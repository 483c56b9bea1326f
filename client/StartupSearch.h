// The client search the main window runs once when it is created.
#pragma once

#include <string>

#include "client/WOTInfo.h"
#include "settings/Globals.h"

namespace zelvar {

struct RStartupSearch {
  std::string ShownPath;     // what the client path box shows
  bool ReadyToScan = false;  // the located client's version.xml exists
};

// Fills client from the remembered path when the settings came from the file
// and remembering is on; otherwise, or when that path holds no client, from the
// program's folder, the registries and the remembered path, in that order and as the
// settings allow, until a client is located.
RStartupSearch SearchClientAtStartup(const RSettingsGlobals& settings, bool settingsFromFile, RWOTInfo& client);

}  // namespace zelvar
