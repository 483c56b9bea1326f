// The console's refusal to change a client whose game or launcher runs.
#pragma once

#include <string>

#include "client/WOTInfo.h"

namespace zelvar {

// The message for the user when the client's game or launcher runs; empty when neither does.
std::string GameRunningMessage(const RWOTInfo& client);

}  // namespace zelvar
