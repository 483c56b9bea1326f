// Where the game's installers and launchers left their traces in the registry: the two
// Game Centers, the clients' uninstall entries and the replay file association. Every
// result is a native path of an existing file, or empty text.
#pragma once

#include "platform/Registry.h"

#include <array>
#include <string>
#include <vector>

namespace zelvar {

// The uninstall entries that name a client, in the order they are tried.
inline constexpr std::array<const char*, 10> kClientUninstallEntries = {
    "LGC-WOT.RU.PRODUCTION",
    "WOT.RU.PRODUCTION",
    "WOT.EU.PRODUCTION",
    "WOT.NA.PRODUCTION",
    "WOT.ASIA.PRODUCTION",
    "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812ru}_is1",
    "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812eu}_is1",
    "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812na}_is1",
    "WOT.CT.PRODUCTION",
    "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812ct}_is1",
};

// The Game Center executables, from the first registry that names an existing one.
std::string GetWGCPath(const std::vector<PRegistry>& registries);
std::string GetLGCPath(const std::vector<PRegistry>& registries);
std::string GetWGCPath();  // over SearchRegistries()
std::string GetLGCPath();

// The client's WorldOfTanks.exe named by one uninstall entry or by the replay
// association; a path inside the client's win32/win64 folder is taken back to its root.
std::string FindUninstallClient(const TRegistry& registry, const std::string& entryName);
std::string FindReplayClient(const TRegistry& registry);
std::string FindUninstallClient(const std::string& entryName);  // over SearchRegistries()
std::string FindReplayClient();

// The registry search for a client in one registry: the uninstall entries in order, then
// the replay association.
std::string FindRegisteredClient(const TRegistry& registry);

}  // namespace zelvar
