// What sets this system apart in what the program tells its user and in how it is used.
#pragma once

namespace zelvar {

struct RSystemTraits {
  bool WinePrefixes;          // clients live in Wine prefixes (Linux); on Windows the system is the one prefix
  bool StopSignals;           // SIGTERM stops a run as Ctrl-C does (on Windows: closing the console)
  bool WindowNeedsDisplay;    // the window opens only where a display is (X11, Wayland)
  const char* WindowProgram;  // the program beside the console one that the window road is handed to
};

const RSystemTraits& ThisSystem();

}  // namespace zelvar
