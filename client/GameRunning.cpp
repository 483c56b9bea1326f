/*
 * Tells whether a program of the client is running by comparing file identities, not path texts.
 * The client's files are looked up once, then each path of each running program is checked against
 * them until one matches. The message for the user is built from that match.
 */
#include "client/GameRunning.h"

#include <utility>

#include "core/Texts.h"
#include "platform/FileSystem.h"

namespace zelvar {

RRunningGame RunningGameOf(const RWOTInfo& client, const std::vector<RRunningProgram>& running) {
  std::vector<std::pair<RNodeIdentity, const std::string*>> programs;
  for (const std::string* path :
       {&client.WOTExe, &client.Win32Exe, &client.Win64Exe, &client.GameExe, &client.LauncherExe}) {
    // A path the record leaves empty names no program.
    if (path->empty()) continue;
    const RPathFacts facts = FactsOfPath(*path, LinkRule::Follow);
    if (facts.Kind == PathKind::File) programs.emplace_back(facts.Identity, path);
  }
  if (programs.empty()) return {};
  for (const RRunningProgram& program : running)
    for (const std::string& path : program.Paths) {
      const RPathFacts facts = FactsOfPath(path, LinkRule::Follow);
      if (facts.Kind != PathKind::File) continue;
      // The result carries the client's own spelling of the path, not the one the process was
      // started with.
      for (const auto& [identity, own] : programs)
        if (identity == facts.Identity) return {*own, program.Pid};
    }
  return {};
}

RRunningGame RunningGameOf(const RWOTInfo& client) { return RunningGameOf(client, RunningPrograms()); }

std::string GameRunningMessage(const RWOTInfo& client, unsigned language) {
  const RRunningGame game = RunningGameOf(client);
  if (game.Program.empty()) return {};
  return TextWith(sGameRunning, language, {game.Program, std::to_string(game.Pid)});
}

}  // namespace zelvar
