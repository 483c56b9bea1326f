// The console road: a run driven by command-line options, without the main window.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

struct RConsoleOutcome {
  // False only when the command line could not be parsed: start-up then takes the window road.
  bool Parsed = false;
  int ExitCode = 0;
};

// args: the arguments after the program's name.
RConsoleOutcome RunConsole(const std::vector<std::string>& args);

}  // namespace zelvar
