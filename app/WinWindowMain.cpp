// The Windows window program, zelvar.exe: no console of its own, so a double click opens
// the window alone. With options it runs them as zelvar.com does, writing into the
// console it was started from.
#include "app/Startup.h"
#include "platform/Terminal.h"
#include "winui/Win32Window.h"

int main(int argc, char** argv) {
  if (argc > 1) zelvar::UseParentConsole();
  return zelvar::RunProgram(argc, argv, zelvar::RunWin32Window);
}
