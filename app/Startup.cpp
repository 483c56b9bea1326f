#include "app/Startup.h"

#include "BuildConfig.h"

#include "console/ConsoleRun.h"
#include "console/ExitCodes.h"
#include "core/FolderPath.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/ProcessState.h"
#include "core/Texts.h"
#include "integrity/WOTUpdate.h"
#include "net/GoogleAnalytics.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/ShellFolders.h"
#include "platform/SystemInfo.h"
#include "platform/SystemTraits.h"
#include "settings/BackupName.h"
#include "settings/Globals.h"
#include "settings/ProgramVersion.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <system_error>
#include <vector>

namespace zelvar {

void PrepareSevenZipDll(const std::string& exeDir, const std::string& systemLibrary) {
  const std::string beside = exeDir + SevenZipLibraryName();
  SevenZipDllPath = FileExists(beside) ? beside : systemLibrary;
  SevenZipDllExtracted = false;
}

namespace {

std::unique_ptr<TGoogleAnalytics> gStatisticsSender;

std::string SettingFromEnvironment(const char* name, const char* builtIn) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(builtIn);
}

}  // namespace

RTrackingConfig MakeTrackingConfig() {
  RTrackingConfig config;
  config.TrackingID = SettingFromEnvironment("ZELVAR_TRACKING_ID", build::kTrackingID);
  config.CollectURL = SettingFromEnvironment("ZELVAR_COLLECT_URL", build::kCollectURL);
  config.ClientID = MakeClientID();
  config.AppName = "Zelvar";
  config.AppVersion = ProgramVersionText();
  config.AppID = build::kBuildNumber;
  config.AppInstallerID = GetOSName();
  config.UserLanguage = LanguageIndex == 0 ? "RUS" : "ENG";
  return config;
}

void StartUp() {
  LanguageIndex = IsSystemLanguageRussian() ? 0 : 1;
  SetDecimalSeparator(UserDecimalSeparator());
  PrepareSevenZipDll(ExecutableDir(), SystemSevenZipLibrary());
  StartStamp = LocalDateTimeStamp(static_cast<long long>(std::time(nullptr)));
  Settings().BackupFileName = MakeDefaultBackupFileName(GetSpecialFolder(CSIDL_PERSONAL), StartStamp);
  WOTUpdate().Error = true;
  // Without a tracking identifier no sender (and no worker thread) exists: nothing is sent,
  // and the rest of the configuration (the system's name among it) is never read.
  if (!SettingFromEnvironment("ZELVAR_TRACKING_ID", build::kTrackingID).empty()) {
    gStatisticsSender = std::make_unique<TGoogleAnalytics>(MakeTrackingConfig());
    SetStatisticsSender(gStatisticsSender.get());
  }
}

void Shutdown() {
  // Queued hits are dropped; a post in flight is cut off.
  SetStatisticsSender(nullptr);
  gStatisticsSender.reset();
  if (!SevenZipDllExtracted) return;
  std::error_code ec;
  if (KindOfPath(SevenZipDllPath) != PathKind::Missing && RemovePath(SevenZipDllPath, ec))
    RemovePath(ContainingFolder(SevenZipDllPath), ec);  // only when empty
}

bool WindowAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int NoWindowHere(int argc) {
  if (argc <= 1) {
    std::fputs(Tr("zelvar: нет дисплея для окна; консольный режим описан в 'zelvar --help'\n",
                  "zelvar: no display for the window; run 'zelvar --help' for the console mode\n"),
               stderr);
    return kExitNoWindow;
  }
  std::fputs(Tr("zelvar: командная строка не разобрана, а дисплея для окна нет; см. 'zelvar --help'\n",
                "zelvar: the command line could not be read and there is no display for the window; "
                "see 'zelvar --help'\n"),
             stderr);
  return kExitUsage;
}

namespace {

// No arguments, or a command line the reader refused: the window program takes over the
// process, where a window can open. Returns only when it could not.
int TakeWindowRoad(int argc, char** argv) {
  if (ThisSystem().WindowNeedsDisplay && !WindowAvailable()) return NoWindowHere(argc);
  // The reader's message must not be lost in a buffer the new program never flushes.
  std::fflush(stdout);
  // The window program does its own start-up.
  Shutdown();
  const std::string program = ExecutableDir() + ThisSystem().WindowProgram;
  const std::string reason = ReplaceProcess(program, std::vector<std::string>(argv, argv + argc));
  std::fputs(
      (Tr("zelvar: окно не запущено (", "zelvar: the window could not be started (") + program + ": " + reason + ")\n")
          .c_str(),
      stderr);
  return kExitNoWindow;
}

}  // namespace

int RunProgram(int argc, char** argv, TWindowRoad window) {
  StartUp();
  int code = kExitSuccess;
  try {
    bool windowRoad = argc <= 1;
    if (!windowRoad) {
      const RConsoleOutcome outcome = RunConsole(std::vector<std::string>(argv + 1, argv + argc));
      windowRoad = !outcome.Parsed;
      code = outcome.ExitCode;
    }
    if (windowRoad) code = window != nullptr ? window(argc, argv) : TakeWindowRoad(argc, argv);
  } catch (...) {
    // What start-up placed in the temporary folder goes before the error ends the process.
    Shutdown();
    throw;
  }
  Shutdown();
  return code;
}

}  // namespace zelvar
