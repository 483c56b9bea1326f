// The run's settings with their built-in defaults, carried in its run context
// (context/RunContext.h). The window loads and saves them through TSettings; a console run
// keeps the defaults except where its options set them.
#pragma once

#include <cstdint>
#include <string>

namespace zelvar {

struct RSettingsGlobals {
  // Component selections, in the order of the scan's categories.
  bool SelectedMods = true;
  bool SelectedResMods = true;
  bool SelectedExternalMods = true;
  bool SelectedPathsXml = true;
  bool SelectedGameCache = true;
  bool SelectedUpdates = true;
  bool SelectedGameLogs = true;
  bool SelectedScreenshots = false;
  bool SelectedReplays = false;

  bool DebugMode = false;
  bool KeepPreferences = true;
  bool KeepXVMTokens = true;

  bool BackupEnabled = true;
  std::string BackupFileName;  // set at start-up from the documents folder and the start stamp
  bool BackupUniqueName = true;
  // BackupFileName names a file the user chose; otherwise only its folder counts and every
  // backup gets a fresh name of its own moment there (settings/BackupName.h).
  bool BackupNameChosen = false;
  // The folder the user chose for the archives (with its separator); empty: the documents
  // folder start-up names. It holds also when every run makes a name of its own.
  std::string BackupFolder;
  std::uint8_t BackupCompressRatio = 1;  // 0 to 7
  bool BackupInternalMods = true;
  bool BackupExternalMods = true;
  bool BackupGameCache = false;
  bool BackupGameLogs = false;
  bool BackupScreenshots = true;
  bool BackupReplays = true;

  bool SaveSelectedComponents = true;
  bool SaveSelectedClientPath = true;
  bool ScanOnStartup = false;
  bool ConnectToGameServer = true;
  bool DownloadExtendedList = true;
  std::string GameFileName = "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe";
  bool SearchInCurrentFolder = true;
  bool SearchInRegistry = true;
  bool AutoCheckUpdate = true;
  bool SendStatistics = true;

  // The window's place and size when it closed last; a width of 0: the built-in size.
  int WindowLeft = 0;
  int WindowTop = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  bool WindowMaximized = false;

  bool operator==(const RSettingsGlobals&) const = default;
};

}  // namespace zelvar
