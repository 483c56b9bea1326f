#include "ui/Window.h"

#include "console/ExitCodes.h"

#include <cstdlib>
#include <iostream>

namespace zelvar {

bool WindowAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int RunWindow(int, char**) {
  std::cerr << "zelvar: the window is not built yet; run 'zelvar --help' for the console mode\n";
  return kExitNoWindow;
}

}  // namespace zelvar
