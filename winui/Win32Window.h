// The window road of the Windows window program (zelvar.exe): the native main window.
#pragma once

namespace zelvar {

struct RRunContext;

// Creates the main window over the run's context and runs its message loop until it
// closes; gives the process exit code. Called after start-up, with the program's own
// arguments (none on a double click; an unreadable command line the console road handed
// back otherwise).
int RunWin32Window(int argc, char** argv, RRunContext& context);

}  // namespace zelvar
