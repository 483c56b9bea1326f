/*
 * Turns the lookup of a client's running program into one user message that names the program and
 * its process id.
 */
#include "console/GameRunningCheck.h"

#include "client/GameRunning.h"
#include "core/Language.h"

namespace zelvar {

std::string GameRunningMessage(const RWOTInfo& client) {
  const RRunningGame game = RunningGameOf(client);
  // An empty Program means nothing runs; callers test the returned string for emptiness.
  if (game.Program.empty()) return {};
  return Tr("Игра запущена (", "The game is running (") + game.Program + Tr(", процесс ", ", process ") +
         std::to_string(game.Pid) +
         Tr("). Закройте игру и её лаунчер и запустите Zelvar снова; ничего не изменено.",
            "). Close the game and its launcher, then run Zelvar again; nothing was changed.");
}

}  // namespace zelvar
