// The window road: the window program's own loop.
#pragma once

namespace zelvar {

// Creates the main window and runs the message loop; gives the process exit code.
int RunWindow(int argc, char** argv);

}  // namespace zelvar
