// Start-up and shutdown: the process-wide state both roads share.
#pragma once

#include <string>
#include <string_view>

#include "context/RunContext.h"
#include "net/GoogleAnalytics.h"

namespace zelvar {

// The run's context: the system's language, 7-Zip's library, the built-in settings with
// the default backup name of the start stamp, no client and no server answer yet.
RRunContext StartUp();
// Removes the copy of 7-Zip's library when this run made one; failures are ignored.
void Shutdown();

// 7-Zip's library as the program carries it in its own file (Windows): its bytes, empty
// when it carries none, and the SHA-256 the build pinned for them.
struct RCarriedLibrary {
  std::string_view Bytes;
  std::string Sha256;
};
// The raw-data resource that holds it.
inline constexpr const char* kSevenZipResource = "S7ZDLL";

// Picks the library: a 7z.dll (7z.so) in exeDir is used as it is; else the carried one,
// as a checked copy in a new folder of its own under tempDir (removed by Shutdown); else
// the system's. Sets SevenZipDllPath and SevenZipDllExtracted. Gives why the carried
// library was refused (in language), empty when it was not; then no library is set and none was loaded.
std::string PrepareSevenZipDll(const std::string& exeDir, const std::string& systemLibrary, unsigned language,
                               const RCarriedLibrary& carried = {}, const std::string& tempDir = {});
// Why start-up refused the library the program carries; empty when it did not.
const std::string& SevenZipLibraryRefusal();

// The statistics configuration: the tracking identifier and collect address are settings
// of the build, which ZELVAR_TRACKING_ID and ZELVAR_COLLECT_URL override; the user's
// language is the run's.
RTrackingConfig MakeTrackingConfig(unsigned language);

// True when a window can be shown here: a display, or a Qt platform named outright.
bool WindowAvailable();
// Says why no window opens (no display; with arguments, also that they could not be read)
// in language, and gives the exit code for it.
int NoWindowHere(int argc, unsigned language);

// A window road that runs in this process: the window's own loop, with the program's
// arguments and the run's context.
using TWindowRoad = int (*)(int argc, char** argv, RRunContext& context);

// Runs one process: start-up, the road, shutdown. Gives the exit code. Without a window
// road of its own (the console program) the window road replaces the process with the
// window program beside it (ThisSystem().WindowProgram), so the console road maps no
// window library.
int RunProgram(int argc, char** argv, TWindowRoad window = nullptr);

}  // namespace zelvar
