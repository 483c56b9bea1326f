/*
 * Reports that no window is available and answers RunWindow with an error message and
 * kExitNoWindow.
 */
#include "console/ExitCodes.h"
#include "ui/Window.h"

#include <iostream>

namespace zelvar {

bool WindowAvailable() { return false; }
int RunWindow(int, char**) {
  std::cerr << "zelvar: this build has no window\n";
  return kExitNoWindow;
}

}  // namespace zelvar
