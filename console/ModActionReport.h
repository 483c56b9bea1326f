// A mods action in the console's report: its key ModAction.
#pragma once

#include <nlohmann/json.hpp>

#include "cleanup/ModActions.h"

namespace zelvar {

nlohmann::json ModActionReport(const RModActionResult& result, EModAction action);

// The option's name of the action, as the report names it.
const char* ModActionName(EModAction action);

}  // namespace zelvar
