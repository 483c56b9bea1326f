#include "ui/Window.h"

#include "ui/MainWindow.h"
#include "ui/QtUserInterface.h"
#include "ui/ZelvarApplication.h"

#include <cstdlib>

namespace zelvar {

bool WindowAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int RunWindow(int argc, char** argv) {
  TZelvarApplication app(argc, argv);
  TZelvarApplication::setApplicationName(QStringLiteral("Zelvar"));
  TZelvarApplication::setDesktopFileName(QStringLiteral("zelvar"));
  TQtUserInterface ui;
  SetUserInterface(&ui);
  int code = 0;
  {
    TMain window;
    TZelvarApplication::Handler = &window.ErrorHandler();
    window.show();
    code = app.exec();
    TZelvarApplication::Handler = nullptr;
  }
  SetUserInterface(nullptr);
  return code;
}

}  // namespace zelvar
