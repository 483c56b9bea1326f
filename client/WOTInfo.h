// Everything known about one located game client. Paths are native; folder paths end
// with the separator. Every string is empty and every flag false unless discovery set it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Texts.h"

namespace zelvar {

using SArray = std::vector<std::string>;

struct RWOTInfo {
  std::string Version;
  std::string Build;
  bool FlatLayout = false;
  std::string ExeVersion;
  std::int32_t ExeSize = 0;
  std::string VersionText;
  std::string VersionRaw;
  std::string ClientPath;
  std::string ClientDir;
  std::string WOTExe;
  std::string GameExe;
  std::string Win32Path;
  std::string Win64Path;
  std::string Win32Exe;
  std::string Win64Exe;
  bool IsWargaming = false;
  bool IsLesta = false;
  std::string GameInfoXML;
  std::string AppTypeXML;
  bool HasLauncher = false;
  std::string LauncherExe;
  SArray Packages;
  SArray NumberedPackages;
  SArray SharedPackages;
  bool HasHDPackages = false;
  std::string ResModsPath;
  std::string ResModsDir;
  std::string ModsPath;
  std::string ModsDir;
  std::string PathsXML;
  std::string VersionXML;
  std::string PreferencesXML;
  std::string SevenZipDLL;
  std::string PythonLog;
  std::string ReplaysPath;
  std::string XVMConfig;
  std::string XVMConfigSample;
  bool IsCommonTest = false;
  std::string WGCExe;
  std::string LGCExe;
  bool ReadError = false;
  // What went wrong, when ReadError: a text of the table naming a file, told in the
  // language of whoever shows it (ClientReadError), or else the system's own words.
  std::optional<TextId> ReadErrorWhy;
  std::string ReadErrorFile;
  std::string ReadErrorReason;
  // Not a field of the Windows record: the Wine prefix that holds the client (with the
  // separator), empty when the client lies outside any prefix. Launching and path
  // translation need it.
  std::string WinePrefix;
};

}  // namespace zelvar
