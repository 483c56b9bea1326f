// `zelvar --client-info`: the located client record as JSON on standard output.
#pragma once

#include "context/RunContext.h"

#include <ostream>
#include <string>

namespace zelvar {

// wotPath and winePrefix may be empty (then the start-up search runs). Gives the exit
// code: 0 when a client is located.
// Takes --wine-prefix; false, after saying so, when the folder is not a Wine prefix. An
// empty folder leaves the usual search.
bool ApplyWinePrefixOption(const std::string& winePrefix, unsigned language);

int RunClientInfo(const std::string& wotPath, const std::string& winePrefix, std::ostream& out, RRunContext& context);

}  // namespace zelvar
