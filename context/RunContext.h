// What one run of Zelvar works with: its settings, the client it holds, the update
// server's answer for that client, the language and 7-Zip's library. app/ makes one at
// start-up and hands it to the window logic or the console run, which read these from it
// and from nowhere else.
#pragma once

#include <cstdint>
#include <string>

#include "client/WOTInfo.h"
#include "integrity/WOTUpdate.h"
#include "settings/Globals.h"

namespace zelvar {

struct RRunContext {
  RSettingsGlobals Settings;
  RWOTInfo Client;
  RWOTUpdate Server;           // Error until a check answered
  std::uint16_t Language = 0;  // 0 = Russian, 1 = English
  std::string SevenZipLibrary;
};

}  // namespace zelvar
