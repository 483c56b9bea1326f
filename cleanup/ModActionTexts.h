// A mods action as the console and the window show it, in the language given: the moves
// done (or, dry, to be done), what stayed and why, and the archive that undoes it.
#pragma once

#include <string>

#include "cleanup/ModActions.h"

namespace zelvar {

std::string ModActionText(const RModActionResult& result, bool dryRun, unsigned language);

// The question before the action: what it moves and where the backup goes.
std::string ModActionQuestion(const RModActionPlan& plan, const std::string& archive, unsigned language);

}  // namespace zelvar
