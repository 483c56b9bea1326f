// The window program: started by zelvar on the window road, with zelvar's own arguments.
#include "app/Startup.h"
#include "ui/Window.h"

int main(int argc, char** argv) {
  zelvar::RStartedRun run = zelvar::StartUp();
  const int code = zelvar::WindowAvailable() ? zelvar::RunWindow(argc, argv, run.Context)
                                             : zelvar::NoWindowHere(argc, run.Context.Language);
  zelvar::Shutdown(run.Library);
  return code;
}
