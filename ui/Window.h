// The window road.
#pragma once

namespace zelvar {

// True when a window can be shown here (a display, and a build with the window).
bool WindowAvailable();
// Creates the main window and runs the message loop; gives the process exit code.
int RunWindow(int argc, char** argv);

}  // namespace zelvar
