// The console road: a run driven by command-line options, without the main window.
#pragma once

#include "context/RunContext.h"

#include <string>
#include <vector>

namespace zelvar {

struct RConsoleOutcome {
  // False only when the command line could not be parsed: start-up then takes the window road.
  bool Parsed = false;
  int ExitCode = 0;
};

// args: the arguments after the program's name; context: the run's, which the options
// complete.
RConsoleOutcome RunConsole(const std::vector<std::string>& args, RRunContext& context);

}  // namespace zelvar
