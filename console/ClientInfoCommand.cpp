#include "console/ClientInfoCommand.h"

#include "console/ExitCodes.h"

namespace zelvar {

// Filled in with client discovery.
int RunClientInfo(const std::string&, const std::string&, std::ostream&) { return kExitClientNotFound; }

}  // namespace zelvar
