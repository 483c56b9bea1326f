/*
 * Answers whether standard streams are terminals, reads input lines, and turns SIGINT and SIGTERM
 * into a recorded stop request.
 */
#include "platform/Terminal.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

namespace zelvar {
namespace {

extern "C" void OnStopSignal(int) { RecordStopSignal(); }

}  // namespace

bool IsStandardInputTerminal() { return isatty(STDIN_FILENO) == 1; }
bool IsStandardErrorTerminal() { return isatty(STDERR_FILENO) == 1; }

bool ReadStandardInputLine(std::string& line) { return static_cast<bool>(std::getline(std::cin, line)); }

void InstallStopRequestSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The reset is per signal: after a SIGINT, the first SIGTERM is still only recorded.
  action.sa_flags = SA_RESETHAND;  // the second signal ends the process
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void UseParentConsole() {}

}  // namespace zelvar
