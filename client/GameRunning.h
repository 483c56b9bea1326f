// Whether the client's game or its launcher runs: nothing of a client is deleted, restored
// or renamed while the game holds its files open and may write them again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/WOTInfo.h"
#include "platform/RunningPrograms.h"

namespace zelvar {

struct RRunningGame {
  std::string Program;  // the client's program file that runs; empty when none does
  std::int64_t Pid = 0;
};

// The first of the client's programs (WorldOfTanks.exe, its win32/win64 copies, the
// launcher) among the running ones, judged by file identity so that links and other
// spellings of the path do not hide it.
RRunningGame RunningGameOf(const RWOTInfo& client, const std::vector<RRunningProgram>& running);
RRunningGame RunningGameOf(const RWOTInfo& client);

// The message for the user, in language, when the client's game or launcher runs; empty
// when neither does.
std::string GameRunningMessage(const RWOTInfo& client, unsigned language);

}  // namespace zelvar
