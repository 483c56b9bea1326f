// `zelvar --client-info`: the located client record as JSON on standard output.
#pragma once

#include <ostream>
#include <string>

namespace zelvar {

// wotPath and winePrefix may be empty (then the start-up search runs). Gives the exit
// code: 0 when a client is located.
int RunClientInfo(const std::string& wotPath, const std::string& winePrefix, std::ostream& out);

}  // namespace zelvar
