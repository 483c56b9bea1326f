#include "client/WOTInfoReader.h"

#include "client/ClientFacts.h"
#include "client/ClientLocation.h"
#include "client/PathText.h"
#include "client/Preferences.h"
#include "core/AsciiCase.h"
#include "core/Texts.h"
#include "platform/PeVersion.h"
#include "platform/Registry.h"
#include "platform/WinePrefix.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

namespace zelvar {
namespace {

constexpr const char* kClientExe = "WorldOfTanks.exe";

// The registry that owns a path first, then the search order, each once.
std::vector<PRegistry> RegistriesFor(const PRegistry& owner, const std::vector<PRegistry>& searched) {
  std::vector<PRegistry> registries;
  if (owner) registries.push_back(owner);
  for (const PRegistry& registry : searched) {
    const bool known = std::any_of(registries.begin(), registries.end(),
                                   [&](const PRegistry& r) { return r->WinePrefix() == registry->WinePrefix(); });
    if (!known) registries.push_back(registry);
  }
  return registries;
}

struct RNativePath {
  std::string Path;  // empty when the Windows path's drive is mapped nowhere
  PRegistry Owner;   // the registry whose drives it went through
};

// A Windows path goes through the first prefix in which it names something; failing
// that, the first one that maps its drive.
RNativePath ToNative(const std::string& path, const std::vector<PRegistry>& searched) {
  if (!IsWindowsDrivePath(path)) return {path, path.empty() ? nullptr : RegistryHolding(AbsolutePath(path))};
  RNativePath first;
  for (const PRegistry& registry : searched) {
    std::string native = registry->ToNativePath(path);
    if (native.empty()) continue;
    if (FileExists(native) || DirectoryExists(native)) return {native, registry};
    if (first.Path.empty()) first = {native, registry};
  }
  return first;
}

void CheckLauncherAndPublisher(const std::string& folder, RWOTInfo& info) {
  DetectLauncher(folder, info);
  DetectPublisher(folder, info);
}

// The candidate client folder of a given path (with the separator), or empty when the
// path leads to no folder.
std::string CandidateFolder(const std::string& given, const std::string& native) {
  // The extension test is made on the text as given, the way it was typed or stored.
  const bool windowsForm = IsWindowsDrivePath(given);
  if (ExtractFileExt(given, windowsForm ? "\\/" : "/") == ".exe") {
    std::string candidate = ExtractFilePath(native);
    if (IsBitnessFolder(candidate)) candidate = ParentFolder(candidate);
    return DirectoryExists(candidate) ? IncludeTrailingSeparator(AbsolutePath(candidate)) : std::string();
  }
  if (!DirectoryExists(native)) return {};
  std::string candidate = IncludeTrailingSeparator(native);
  if (IsBitnessFolder(candidate)) candidate = ParentFolder(candidate);
  return IncludeTrailingSeparator(AbsolutePath(candidate));
}

void ResolveLayout(RWOTInfo& info) {
  info.ClientDir = WithoutTrailingSeparators(info.ClientPath);
  info.FlatLayout = !DirectoryExists(info.ClientPath + "win32") && !DirectoryExists(info.ClientPath + "win64");
  if (info.FlatLayout) {
    info.GameExe = info.WOTExe;
    return;
  }
  info.Win32Exe = info.ClientPath + "win32/" + kClientExe;
  info.Win64Exe = info.ClientPath + "win64/" + kClientExe;
  const bool has32 = FileExists(info.Win32Exe);
  const bool has64 = FileExists(info.Win64Exe);
  info.Win32Path = has32 ? ExtractFilePath(info.Win32Exe) : std::string();
  info.Win64Path = has64 ? ExtractFilePath(info.Win64Exe) : std::string();
  if (!has32 && !has64) {
    info.WOTExe.clear();
    info.GameExe.clear();
  } else {
    info.GameExe = has32 ? info.Win32Exe : info.Win64Exe;
  }
}

void ReadFacts(RWOTInfo& info) {
  info.ExeVersion = GetFileVersion(info.GameExe);
  const std::int64_t size = GetFileSize64(info.GameExe);
  if (size > std::numeric_limits<std::int32_t>::max()) throw EClientFileError(sExecutableTooLarge, info.GameExe);
  info.ExeSize = static_cast<std::int32_t>(size);

  info.PathsXML = info.ClientPath + "paths.xml";
  info.VersionXML = info.ClientPath + "version.xml";
  info.SevenZipDLL = info.ClientPath + "7z.dll";
  if (!FileExists(info.SevenZipDLL)) info.SevenZipDLL.clear();
  info.PythonLog = info.ClientPath + "python.log";
  ReadVersionXML(info.VersionXML, info);
  info.AppTypeXML = info.ClientPath + "app_type.xml";
  info.ResModsDir = GetResModsPath(info.ClientPath);
  if (!info.ResModsDir.empty()) info.ResModsPath = info.ResModsDir + "/";
  info.ModsDir = GetModsPath(info.ClientPath);
  if (!info.ModsDir.empty()) info.ModsPath = info.ModsDir + "/";
  info.ReplaysPath = info.ClientPath + "replays/";
  FillPackageLists(info);
  info.XVMConfig = info.ClientPath + "res_mods/configs/xvm/xvm.xc";
  info.XVMConfigSample = info.ClientPath + "res_mods/configs/xvm/xvm.xc.sample";
  info.IsCommonTest = LowerAscii(info.VersionRaw).find("common test") != std::string::npos;
  info.PreferencesXML = GetPreferencesPath(info.IsCommonTest, info.IsLesta, info.WinePrefix);
}

// The Game Centers of the client's own prefix come first: another prefix's knows nothing of
// this client. Without a client the first found stand.
void FillGameCenters(const PRegistry& owner, const std::vector<PRegistry>& searched, RWOTInfo& info) {
  PRegistry own = owner;
  for (const PRegistry& registry : searched)
    if (!info.WinePrefix.empty() && registry->WinePrefix() == info.WinePrefix) own = registry;
  const std::vector<PRegistry> registries = RegistriesFor(own, searched);
  info.WGCExe = GetWGCPath(registries);
  info.LGCExe = GetLGCPath(registries);
}

// Everything but the Game Centers; owner becomes the registry of the client's prefix as
// soon as it is known.
void FillClient(const std::string& path, const std::vector<PRegistry>& searched, RWOTInfo& info, PRegistry& owner) {
  const RNativePath native = ToNative(path, searched);
  owner = native.Owner;
  const std::vector<PRegistry> registries = path.empty() ? searched : RegistriesFor(owner, searched);

  if (path.empty()) {
    for (const PRegistry& registry : registries) {
      std::string exe = FindRegisteredClient(*registry);
      if (exe.empty()) continue;
      info.WOTExe = std::move(exe);
      info.ClientPath = ExtractFilePath(info.WOTExe);
      owner = registry;
      break;
    }
  } else {
    if (native.Path.empty()) return;
    const std::string candidate = CandidateFolder(path, native.Path);
    if (candidate.empty()) return;
    if (FileExists(candidate + kClientExe)) {
      info.ClientPath = candidate;
      info.WOTExe = candidate + kClientExe;
    }
    CheckLauncherAndPublisher(candidate, info);
  }
  if (info.ClientPath.empty()) return;

  // Launching and the per-user files need the prefix the client runs in.
  info.WinePrefix = WinePrefixHolding(info.ClientPath);
  if (info.WinePrefix.empty() && owner) info.WinePrefix = owner->WinePrefix();
  if (info.WinePrefix.empty()) info.WinePrefix = WinePrefixOption();

  ResolveLayout(info);
  if (!info.HasLauncher && !info.IsLesta && !info.IsWargaming) CheckLauncherAndPublisher(info.ClientPath, info);
  if (info.WOTExe.empty()) return;
  ReadFacts(info);
}

void FillWOTInfo(const std::string& path, RWOTInfo& info) {
  // The prefixes are looked up once: finding them reads Lutris's and Steam's files.
  const std::vector<PRegistry> searched = SearchRegistries();
  PRegistry owner;
  try {
    FillClient(path, searched, info, owner);
  } catch (...) {
    FillGameCenters(owner, searched, info);
    throw;
  }
  FillGameCenters(owner, searched, info);
}

}  // namespace

RWOTInfo GetWOTInfo(const std::string& path) {
  RWOTInfo info;
  try {
    FillWOTInfo(path, info);
  } catch (const EClientFileError& e) {
    // Whatever went wrong, the fields filled so far stay and the caller decides.
    info.ReadError = true;
    info.ReadErrorWhy = e.Why;
    info.ReadErrorFile = e.File;
  } catch (const std::exception& e) {
    info.ReadError = true;
    info.ReadErrorReason = e.what();
  } catch (...) {
    info.ReadError = true;
  }
  return info;
}

std::string ClientReadError(const RWOTInfo& info, unsigned language) {
  if (!info.ReadError) return {};
  return info.ReadErrorWhy ? TextWith(*info.ReadErrorWhy, language, {info.ReadErrorFile}) : info.ReadErrorReason;
}

bool IsClientLocated(const RWOTInfo& info) { return FileExists(info.WOTExe); }

}  // namespace zelvar
