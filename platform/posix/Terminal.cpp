#include "platform/Terminal.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

#include "core/StopRequest.h"

namespace zelvar {
namespace {

extern "C" void OnStopSignal(int) { RequestStop(); }

}  // namespace

bool IsStandardInputTerminal() { return isatty(STDIN_FILENO) == 1; }
bool IsStandardErrorTerminal() { return isatty(STDERR_FILENO) == 1; }

bool ReadStandardInputLine(std::string& line) { return static_cast<bool>(std::getline(std::cin, line)); }

void InstallStopRequestSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second signal ends the process
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequestedBySignal() { return StopRequested(); }
void ClearStopRequest() { ResetStopRequest(); }

void UseParentConsole() {}

}  // namespace zelvar
