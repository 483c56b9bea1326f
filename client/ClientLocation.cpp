/*
 * Turns the registry traces of installers and launchers into paths of executables. The searches
 * share one course: read a value, strip what surrounds the path in it, convert the rest with that
 * registry's own ToNativePath and give up on it when no such file exists. Client lookups also step
 * out of a win32 or win64 folder, Game Center lookups do not. The overloads that take no registry
 * run the same search over SearchRegistries() and stop at the first hit.
 */
#include "client/ClientLocation.h"

#include "client/PathText.h"

namespace zelvar {
namespace {

// Ends with the separator, so an entry name is appended as it stands.
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kClientExe = "WorldOfTanks.exe";

struct RGameCenterSource {
  const char* UninstallEntry;
  const char* ClassesKey;
};

constexpr RGameCenterSource kWargamingCenter = {"Wargaming.net Game Center", "wgc\\DefaultIcon"};
constexpr RGameCenterSource kLestaCenter = {"Lesta Game Center", "lgc\\DefaultIcon"};

// An icon reference ("...\wgc.exe,0") loses its last two characters, suffix or not.
std::string ExistingIconFile(const TRegistry& registry, const std::optional<std::string>& icon) {
  // With fewer than two characters the unsigned subtraction below would wrap around.
  if (!icon || icon->size() < 2) return {};
  const std::string native = registry.ToNativePath(icon->substr(0, icon->size() - 2));
  return FileExists(native) ? AbsolutePath(native) : std::string();
}

// In each registry the uninstall entry's DisplayIcon goes before the class's default icon. A value
// whose file is gone counts as no value, so a stale entry does not hide a good one further on.
std::string GameCenterPath(const std::vector<PRegistry>& registries, const RGameCenterSource& source) {
  for (const PRegistry& registry : registries) {
    if (!registry) continue;
    std::string exe = ExistingIconFile(
        *registry,
        registry->ReadString(RegistryRoot::CurrentUser, kUninstallKey + source.UninstallEntry, "DisplayIcon"));
    if (exe.empty())
      exe = ExistingIconFile(*registry, registry->ReadString(RegistryRoot::ClassesRoot, source.ClassesKey, ""));
    if (!exe.empty()) return exe;
  }
  return {};
}

// A named executable that exists, taken back to the client's root when it lies in the
// client's win32/win64 folder.
std::string ClientExeFrom(const std::string& native) {
  if (!FileExists(native)) return {};
  const std::string exe = AbsolutePath(native);
  // "/g/win64/WorldOfTanks.exe" has the folder "/g/win64/", whose parent "/g/" gives
  // "/g/WorldOfTanks.exe".
  return IsBitnessFolder(ExtractFilePath(exe)) ? ParentFolder(ExtractFilePath(exe)) + kClientExe : exe;
}

template <typename Find>
std::string FirstFound(Find find) {
  for (const PRegistry& registry : SearchRegistries())
    if (std::string exe = find(*registry); !exe.empty()) return exe;
  return {};
}

}  // namespace

std::string GetWGCPath(const std::vector<PRegistry>& registries) {
  return GameCenterPath(registries, kWargamingCenter);
}
std::string GetLGCPath(const std::vector<PRegistry>& registries) { return GameCenterPath(registries, kLestaCenter); }
std::string GetWGCPath() { return GetWGCPath(SearchRegistries()); }
std::string GetLGCPath() { return GetLGCPath(SearchRegistries()); }

std::string FindUninstallClient(const TRegistry& registry, const std::string& entryName) {
  const std::string key = kUninstallKey + entryName;
  if (!registry.KeyExists(RegistryRoot::CurrentUser, key)) return {};
  std::string location = registry.ReadString(RegistryRoot::CurrentUser, key, "InstallLocation").value_or("");
  // Added only when missing: "C:\WoT" and "C:\WoT\" both give "C:\WoT\WorldOfTanks.exe".
  if (!location.empty() && location.back() != '\\') location += '\\';
  return ClientExeFrom(registry.ToNativePath(location + kClientExe));
}

std::string FindReplayClient(const TRegistry& registry) {
  // "\"C:\...\WorldOfTanks.exe\",1": the quotes and the icon index come off.
  const auto icon = registry.ReadString(RegistryRoot::ClassesRoot, ".wotreplay\\DefaultIcon", "");
  if (!icon || icon->size() < 4) return {};
  // One character goes in front and three behind: the 23 characters of "C:\WorldOfTanks.exe",1
  // with its quotes leave the 19 of the path.
  return ClientExeFrom(registry.ToNativePath(icon->substr(1, icon->size() - 4)));
}

std::string FindUninstallClient(const std::string& entryName) {
  return FirstFound([&](const TRegistry& registry) { return FindUninstallClient(registry, entryName); });
}

std::string FindReplayClient() {
  return FirstFound([](const TRegistry& registry) { return FindReplayClient(registry); });
}

// With several clients installed, the order of kClientUninstallEntries decides which one is
// returned.
std::string FindRegisteredClient(const TRegistry& registry) {
  for (const char* entry : kClientUninstallEntries)
    if (std::string exe = FindUninstallClient(registry, entry); !exe.empty()) return exe;
  return FindReplayClient(registry);
}

}  // namespace zelvar
