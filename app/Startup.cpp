#include "app/Startup.h"

#include "BuildConfig.h"

#include "cleanup/SevenZipLibrary.h"
#include "console/ConsoleRun.h"
#include "console/ExitCodes.h"
#include "core/FolderPath.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "net/GoogleAnalytics.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/LibraryCopy.h"
#include "platform/LocalTime.h"
#include "platform/Locale.h"
#include "platform/NoticeBox.h"
#include "platform/Paths.h"
#include "platform/ProgramResource.h"
#include "platform/Shell.h"
#include "platform/ShellFolders.h"
#include "platform/SystemInfo.h"
#include "platform/SystemTraits.h"
#include "settings/BackupName.h"
#include "settings/ProgramVersion.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

namespace zelvar {

RSevenZipChoice PrepareSevenZipDll(const std::string& exeDir, const std::string& systemLibrary, unsigned language,
                                   const RCarriedLibrary& carried, const std::string& tempDir) {
  const std::string beside = exeDir + SevenZipLibraryName();
  if (FileExists(beside) || carried.Bytes.empty()) return {FileExists(beside) ? beside : systemLibrary, false, {}};
  const RLibraryCopy copy = MakeLibraryCopy(carried.Bytes, SevenZipLibraryName(), carried.Sha256, tempDir, language);
  return {copy.Path, !copy.Path.empty(), copy.Error};
}

namespace {

// Start-up's own, seen only here: the sender Shutdown stops, and the handler an exception
// nobody caught ends in, which takes no arguments (the library's copy is platform/'s to
// remove, RemoveLibraryCopy).
std::unique_ptr<TGoogleAnalytics> gStatisticsSender;
std::terminate_handler gPreviousTerminate = nullptr;

// An exception nobody caught, on any thread: the library's copy goes before the process.
[[noreturn]] void RemoveCopyAndTerminate() {
  RemoveLibraryCopy();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

std::string SettingFromEnvironment(const char* name, const char* builtIn) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(builtIn);
}

}  // namespace

RTrackingConfig MakeTrackingConfig(unsigned language) {
  RTrackingConfig config;
  config.TrackingID = SettingFromEnvironment("ZELVAR_TRACKING_ID", build::kTrackingID);
  config.CollectURL = SettingFromEnvironment("ZELVAR_COLLECT_URL", build::kCollectURL);
  config.ClientID = MakeClientID();
  config.AppName = "Zelvar";
  config.AppVersion = ProgramVersionText();
  config.AppID = build::kBuildNumber;
  config.AppInstallerID = GetOSName();
  config.UserLanguage = language == kRussian ? "RUS" : "ENG";
  return config;
}

RStartedRun StartUp() {
  RStartedRun run;
  RRunContext& context = run.Context;
  context.Language = IsSystemLanguageRussian() ? kRussian : kEnglish;
  SetDecimalSeparator(UserDecimalSeparator());
  run.Library = PrepareSevenZipDll(ExecutableDir(), SystemSevenZipLibrary(), context.Language,
                                   {ProgramResource(kSevenZipResource), build::kSevenZipDllSha256}, GetTempDir());
  if (run.Library.Extracted) gPreviousTerminate = std::set_terminate(RemoveCopyAndTerminate);
  context.SevenZipLibrary = run.Library.Path;
  const std::string startStamp = LocalDateTimeStamp(static_cast<long long>(std::time(nullptr)));
  context.Settings.BackupFileName = MakeDefaultBackupFileName(GetSpecialFolder(CSIDL_PERSONAL), startStamp);
  // Without a tracking identifier no sender (and no worker thread) exists: nothing is sent,
  // and the rest of the configuration (the system's name among it) is never read.
  if (!SettingFromEnvironment("ZELVAR_TRACKING_ID", build::kTrackingID).empty()) {
    gStatisticsSender = std::make_unique<TGoogleAnalytics>(MakeTrackingConfig(context.Language));
    SetStatisticsSender(gStatisticsSender.get());
  }
  return run;
}

void Shutdown(const RSevenZipChoice& library) {
  // Queued hits are dropped; a post in flight is cut off.
  SetStatisticsSender(nullptr);
  gStatisticsSender.reset();
  if (!library.Extracted) return;
  // Windows keeps the file of a loaded library: unloaded first, it can go.
  sevenzip::TSevenZipLibrary::Release(library.Path);
  RemoveLibraryCopy();
}

bool WindowAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int NoWindowHere(int argc, unsigned language) {
  if (argc <= 1) {
    std::fputs(Text(sNoDisplay, language).c_str(), stderr);
    return kExitNoWindow;
  }
  std::fputs(Text(sUnreadCommandLineNoDisplay, language).c_str(), stderr);
  return kExitUsage;
}

namespace {

// No arguments, or a command line the reader refused: the window program takes over the
// process, where a window can open. Returns only when it could not.
int TakeWindowRoad(int argc, char** argv, unsigned language, const RSevenZipChoice& library) {
  if (ThisSystem().WindowNeedsDisplay && !WindowAvailable()) return NoWindowHere(argc, language);
  // The reader's message must not be lost in a buffer the new program never flushes.
  std::fflush(stdout);
  // The window program does its own start-up.
  Shutdown(library);
  const std::string program = ExecutableDir() + ThisSystem().WindowProgram;
  const std::string reason = ReplaceProcess(program, std::vector<std::string>(argv, argv + argc));
  std::fputs(TextWith(sWindowNotStarted, language, {program, reason}).c_str(), stderr);
  return kExitNoWindow;
}

}  // namespace

namespace {

// The player who double-clicked the window program has no console to read it in.
void TellLibraryRefusal(const std::string& refusal, bool inABox, unsigned language) {
  const std::string text = refusal + "\n" + Text(sLibraryRefusedHelp, language);
  if (!inABox || !ShowNoticeBox("Zelvar", text)) std::fputs(("zelvar: " + text + "\n").c_str(), stderr);
}

}  // namespace

int RunProgram(int argc, char** argv, TWindowRoad window) {
  RStartedRun run = StartUp();
  RRunContext& context = run.Context;
  if (!run.Library.Refusal.empty())
    TellLibraryRefusal(run.Library.Refusal, window != nullptr && argc <= 1, context.Language);
  int code = kExitSuccess;
  try {
    bool windowRoad = argc <= 1;
    if (!windowRoad) {
      const RConsoleOutcome outcome = RunConsole(std::vector<std::string>(argv + 1, argv + argc), context);
      windowRoad = !outcome.Parsed;
      code = outcome.ExitCode;
    }
    if (windowRoad)
      code =
          window != nullptr ? window(argc, argv, context) : TakeWindowRoad(argc, argv, context.Language, run.Library);
  } catch (...) {
    // What start-up placed in the temporary folder goes before the error ends the process.
    Shutdown(run.Library);
    throw;
  }
  Shutdown(run.Library);
  return code;
}

}  // namespace zelvar
