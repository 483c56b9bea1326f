// The window road: the window program's own loop.
#pragma once

namespace zelvar {

struct RRunContext;

// Creates the main window over the run's context and runs the message loop; gives the
// process exit code.
int RunWindow(int argc, char** argv, RRunContext& context);

}  // namespace zelvar
