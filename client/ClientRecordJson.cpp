/*
 * Copies the client record field by field into a JSON object for printing and reports. The list is
 * kept by hand: a field added to RWOTInfo appears in the output only once it has a line here, and
 * a changed key changes what readers of the output see.
 */
#include "client/ClientRecordJson.h"

namespace zelvar {

nlohmann::ordered_json ClientRecordToJson(const RWOTInfo& info) {
  // ordered_json keeps keys in the order they are assigned, where plain json would sort them;
  // moving a line moves its key.
  nlohmann::ordered_json j;
  j["Version"] = info.Version;
  j["Build"] = info.Build;
  j["FlatLayout"] = info.FlatLayout;
  j["ExeVersion"] = info.ExeVersion;
  j["ExeSize"] = info.ExeSize;
  j["VersionText"] = info.VersionText;
  j["VersionRaw"] = info.VersionRaw;
  // Paths go in unchecked: dump() by default throws on a string that is not valid UTF-8.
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
  // An empty list is written as [], not left out.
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

}  // namespace zelvar
