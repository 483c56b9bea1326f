// A mods action as the console shows it: the moves done (or, dry, to be done), what stayed
// and why, and the archive that undoes it; and the report's key ModAction.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "cleanup/ModActions.h"

namespace zelvar {

std::string ModActionText(const RModActionResult& result, bool dryRun);

nlohmann::json ModActionReport(const RModActionResult& result, EModAction action);

// The option's name of the action, as the report names it.
const char* ModActionName(EModAction action);

}  // namespace zelvar
