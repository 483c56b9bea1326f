// The window program: started by zelvar on the window road, with zelvar's own arguments.
#include "app/Startup.h"
#include "ui/Window.h"

int main(int argc, char** argv) {
  zelvar::RRunContext context = zelvar::StartUp();
  const int code =
      zelvar::WindowAvailable() ? zelvar::RunWindow(argc, argv, context) : zelvar::NoWindowHere(argc, context.Language);
  zelvar::Shutdown();
  return code;
}
