#include "console/ClientInfoCommand.h"

#include "client/StartupSearch.h"
#include "client/WOTInfoReader.h"
#include "console/ExitCodes.h"
#include "core/Language.h"
#include "core/UserInterface.h"
#include "platform/WinePrefix.h"

#include <nlohmann/json.hpp>

namespace zelvar {
namespace {

nlohmann::ordered_json ToJson(const RWOTInfo& info) {
  nlohmann::ordered_json j;
  j["Version"] = info.Version;
  j["Build"] = info.Build;
  j["FlatLayout"] = info.FlatLayout;
  j["ExeVersion"] = info.ExeVersion;
  j["ExeSize"] = info.ExeSize;
  j["VersionText"] = info.VersionText;
  j["VersionRaw"] = info.VersionRaw;
  j["ClientPath"] = info.ClientPath;
  j["ClientDir"] = info.ClientDir;
  j["WOTExe"] = info.WOTExe;
  j["GameExe"] = info.GameExe;
  j["Win32Path"] = info.Win32Path;
  j["Win64Path"] = info.Win64Path;
  j["Win32Exe"] = info.Win32Exe;
  j["Win64Exe"] = info.Win64Exe;
  j["IsWargaming"] = info.IsWargaming;
  j["IsLesta"] = info.IsLesta;
  j["GameInfoXML"] = info.GameInfoXML;
  j["AppTypeXML"] = info.AppTypeXML;
  j["HasLauncher"] = info.HasLauncher;
  j["LauncherExe"] = info.LauncherExe;
  j["Packages"] = info.Packages;
  j["NumberedPackages"] = info.NumberedPackages;
  j["SharedPackages"] = info.SharedPackages;
  j["HasHDPackages"] = info.HasHDPackages;
  j["ResModsPath"] = info.ResModsPath;
  j["ResModsDir"] = info.ResModsDir;
  j["ModsPath"] = info.ModsPath;
  j["ModsDir"] = info.ModsDir;
  j["PathsXML"] = info.PathsXML;
  j["VersionXML"] = info.VersionXML;
  j["PreferencesXML"] = info.PreferencesXML;
  j["SevenZipDLL"] = info.SevenZipDLL;
  j["PythonLog"] = info.PythonLog;
  j["ReplaysPath"] = info.ReplaysPath;
  j["XVMConfig"] = info.XVMConfig;
  j["XVMConfigSample"] = info.XVMConfigSample;
  j["IsCommonTest"] = info.IsCommonTest;
  j["WGCExe"] = info.WGCExe;
  j["LGCExe"] = info.LGCExe;
  j["ReadError"] = info.ReadError;
  j["WinePrefix"] = info.WinePrefix;
  return j;
}

}  // namespace

int RunClientInfo(const std::string& wotPath, const std::string& winePrefix, std::ostream& out) {
  if (!winePrefix.empty()) {
    SetWinePrefixOption(winePrefix);
    if (!IsWinePrefix(WinePrefixOption())) {
      UI().ShowError(Tr("Папка \"" + winePrefix + "\" не является префиксом Wine!",
                        "Folder \"" + winePrefix + "\" is not a Wine prefix!"));
      return kExitClientNotFound;
    }
  }
  if (wotPath.empty()) SearchClientAtStartup(false);  // the console run has no settings file
  else CurrentClient() = GetWOTInfo(wotPath);

  const RWOTInfo& info = CurrentClient();
  // File names need not be valid UTF-8; such bytes are shown replaced rather than lost.
  out << ToJson(info).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return IsClientLocated(info) && !info.ReadError ? kExitSuccess : kExitClientNotFound;
}

}  // namespace zelvar
