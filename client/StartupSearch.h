// The client search the main window runs once when it is created.
#pragma once

#include <string>

namespace zelvar {

struct RStartupSearch {
  std::string ShownPath;     // what the client path box shows
  bool ReadyToScan = false;  // the located client's version.xml exists
};

// Fills CurrentClient() from the remembered path when the settings came from the file
// and remembering is on; otherwise, or when that path holds no client, from the
// program's folder, the registries and the remembered path, in that order and as the
// settings allow, until a client is located.
RStartupSearch SearchClientAtStartup(bool settingsFromFile);

}  // namespace zelvar
