// Start-up and shutdown: what both roads start from and what they leave behind.
#pragma once

#include <string>
#include <string_view>

#include "context/RunContext.h"
#include "net/GoogleAnalytics.h"

namespace zelvar {

// The 7-Zip library a run uses.
struct RSevenZipChoice {
  std::string Path;        // empty when none is set
  bool Extracted = false;  // a copy of this run's own, which Shutdown removes
  std::string Refusal;     // why the carried library was refused, in the run's language; empty when it was not
};

// What start-up hands to a road: the run's context, and the library whose copy Shutdown removes.
struct RStartedRun {
  RRunContext Context;
  RSevenZipChoice Library;
};

// The run's context: the system's language, 7-Zip's library, the built-in settings with
// the default backup name of the start's moment, no client and no server answer yet.
RStartedRun StartUp();
// Stops the statistics sender and removes library's copy when it is this run's own; failures
// are ignored. Safe to call again.
void Shutdown(const RSevenZipChoice& library);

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
// the system's. A carried library that was refused leaves no library set, and none was loaded.
RSevenZipChoice PrepareSevenZipDll(const std::string& exeDir, const std::string& systemLibrary, unsigned language,
                                   const RCarriedLibrary& carried = {}, const std::string& tempDir = {});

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
