// The programs that run now, for the refusal to change a client while its game runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

struct RRunningProgram {
  std::int64_t Pid = 0;
  // The program files it may be running, in the program's form: the executable the system
  // names and, for a program run by Wine, its Windows path mapped through the process's
  // prefix (WINEPREFIX, else ~/.wine). Processes of other users that the system does not
  // let us see are left out.
  std::vector<std::string> Paths;
};

std::vector<RRunningProgram> RunningPrograms();

}  // namespace zelvar
