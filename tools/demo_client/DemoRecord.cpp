/*
 * Fills a client record for a generated demo client from the returned paths and version, without
 * reading a file. The file names and the build 546 are fixed here and must match what
 * MakeDemoClient() writes.
 */
#include "tools/demo_client/DemoRecord.h"

namespace zelvar::demo {

RWOTInfo DemoClientRecord(const RDemoClient& made) {
  RWOTInfo c;
  c.ClientDir = made.ClientDir.string();
  // Fields named Path end in a slash and those named Dir don't, so a file name can be appended to
  // the former directly.
  c.ClientPath = c.ClientDir + "/";
  c.WinePrefix = made.Prefix.string() + "/";
  c.Version = made.Version;
  c.Build = "546";
  // The same text as kVersionLine in the generator, blanks included: " v.1.26.1.0 #546 ".
  c.VersionRaw = " v." + made.Version + " #546 ";
  c.VersionText = "v." + made.Version + " build 546";
  c.WOTExe = c.ClientPath + "WorldOfTanks.exe";
  c.Win32Exe = c.ClientPath + "win32/WorldOfTanks.exe";
  c.Win64Exe = c.ClientPath + "win64/WorldOfTanks.exe";
  c.Win32Path = c.ClientPath + "win32/";
  c.Win64Path = c.ClientPath + "win64/";
  c.GameExe = c.Win64Exe;
  c.IsWargaming = true;
  c.GameInfoXML = c.ClientPath + "game_info.xml";
  c.AppTypeXML = c.ClientPath + "app_type.xml";
  c.HasLauncher = true;
  c.LauncherExe = c.ClientPath + "WoTLauncher.exe";
  c.ResModsDir = c.ClientPath + "res_mods/" + made.Version;
  c.ResModsPath = c.ResModsDir + "/";
  c.ModsDir = c.ClientPath + "mods/" + made.Version;
  c.ModsPath = c.ModsDir + "/";
  c.PathsXML = c.ClientPath + "paths.xml";
  c.VersionXML = c.ClientPath + "version.xml";
  c.PreferencesXML = made.Preferences.string();
  c.PythonLog = c.ClientPath + "python.log";
  c.ReplaysPath = c.ClientPath + "replays/";
  c.XVMConfig = c.ClientPath + "res_mods/configs/xvm/xvm.xc";
  c.XVMConfigSample = c.XVMConfig + ".sample";
  // Wargaming's launcher, in line with IsWargaming above, so the record describes a demo made with
  // Lesta off.
  c.WGCExe = made.Prefix.string() + "/drive_c/ProgramData/Wargaming.net/GameCenter/wgc.exe";
  return c;
}

}  // namespace zelvar::demo
