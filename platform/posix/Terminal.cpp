#include "platform/Terminal.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>

namespace zelvar {
namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void OnStopSignal(int) { gStopRequested.store(true); }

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

bool StopRequestedBySignal() { return gStopRequested.load(); }
void ClearStopRequest() { gStopRequested.store(false); }

}  // namespace zelvar
