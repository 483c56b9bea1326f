// What the client's game_info.xml says about its content groups and update servers.
#pragma once

#include <string>
#include <string_view>

#include "integrity/WOTUpdate.h"

namespace zelvar {

// Fills scan from the file, starting from the defaults of RWOTScan. A missing or
// unreadable file, or an update-server line that does not close, sets Error; the fields
// read before stay.
void ReadGameInfo(const std::string& fileName, RWOTScan& scan);
// The same from the file's text.
void ParseGameInfo(std::string_view text, RWOTScan& scan);

}  // namespace zelvar
