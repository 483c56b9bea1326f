#include "console/ConsoleRun.h"

#include "console/ExitCodes.h"

#include <iostream>

namespace zelvar {

// Placeholder until the command-line reader lands: only --help and --version are known.
RConsoleOutcome RunConsole(const std::vector<std::string>& args) {
  for (const auto& a : args) {
    if (a == "--version" || a == "--help") {
      std::cout << "zelvar\n";
      return {true, kExitSuccess};
    }
  }
  return {false, kExitUsage};
}

}  // namespace zelvar
