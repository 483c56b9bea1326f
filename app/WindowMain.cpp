// The window program: started by zelvar on the window road, with zelvar's own arguments.
#include "app/Startup.h"
#include "ui/Window.h"

int main(int argc, char** argv) {
  zelvar::StartUp();
  const int code = zelvar::WindowAvailable() ? zelvar::RunWindow(argc, argv) : zelvar::NoWindowHere(argc);
  zelvar::Shutdown();
  return code;
}
