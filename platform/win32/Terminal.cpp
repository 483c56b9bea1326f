#include "platform/Terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <iostream>

namespace zelvar {
namespace {

std::atomic<bool> gStopRequested{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The second Ctrl-C ends the process the usual way.
  if (gStopRequested.exchange(true)) return FALSE;
  return TRUE;
}

// UTF-8 on the console, and JSON on standard output byte for byte: no CRLF from the C
// runtime's text mode. Done before main, with the streams untouched.
const bool gStreamsPrepared = [] {
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace

bool IsStandardInputTerminal() { return _isatty(_fileno(stdin)) != 0; }
bool IsStandardErrorTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool ReadStandardInputLine(std::string& line) {
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void InstallStopRequestSignals() {
  (void)gStreamsPrepared;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool StopRequestedBySignal() { return gStopRequested.load(); }
void ClearStopRequest() { gStopRequested.store(false); }

}  // namespace zelvar
