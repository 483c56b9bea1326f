#include "platform/Terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/LibraryCopy.h"
#include "platform/win32/Console.h"

namespace zelvar {
namespace {

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (TakeConsoleEvent(event)) {
    case ConsoleEventAction::Stop: return TRUE;
    case ConsoleEventAction::StopAndHold:
      // The run stops between two steps and ends the process, which ends this wait; the
      // system ends it anyway when its own time is up.
      Sleep(INFINITE);
      return TRUE;
    case ConsoleEventAction::EndProcess:
      // The system ends the process once this returns: the library's copy goes first.
      RemoveLibraryCopy();
      break;
  }
  return FALSE;
}

// A console stream goes through WriteConsoleW. The buffer is never destroyed: the runtime
// flushes the streams after every static object is gone.
void WriteToConsole(std::ostream& stream, DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (IsConsole(handle)) stream.rdbuf(new TConsoleBuffer(handle));
}

// A pipe or a file takes the bytes as they are: JSON byte for byte, no CRLF from the C
// runtime's text mode. Bytes that reach a console by other roads (the C runtime's own
// writes, a child program) are read as UTF-8 while the program runs; the user's code
// pages come back at its end.
void PrepareStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  static bool pagesKept = false;
  if (!pagesKept && (IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) || IsConsole(GetStdHandle(STD_ERROR_HANDLE)) ||
                     IsConsole(GetStdHandle(STD_INPUT_HANDLE)))) {
    pagesKept = true;
    KeepConsoleCodePages();
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    std::atexit(RestoreConsoleCodePages);
  }
  WriteToConsole(std::cout, STD_OUTPUT_HANDLE);
  WriteToConsole(std::cerr, STD_ERROR_HANDLE);
}

// Done before main, with the streams untouched.
const bool gStreamsPrepared = [] {
  PrepareStreams();
  return true;
}();

// A standard handle that leads somewhere: a console, a pipe, a file.
bool IsStreamThere(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C runtime's stream and the system's standard handle both on the console's output.
void OutputToConsole(FILE* stream, DWORD which) {
  if (_wfreopen(L"CONOUT$", L"w", stream) == nullptr) return;
  SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

}  // namespace

bool IsStandardInputTerminal() { return _isatty(_fileno(stdin)) != 0; }
bool IsStandardErrorTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool ReadStandardInputLine(std::string& line) {
  // Typed text comes as UTF-16 from the console itself, whatever its code page.
  if (HANDLE input = GetStdHandle(STD_INPUT_HANDLE); IsConsole(input)) return ReadConsoleLine(input, line);
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void InstallStopRequestSignals() {
  (void)gStreamsPrepared;
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

void UseParentConsole() {
  const bool output = IsStreamThere(STD_OUTPUT_HANDLE), error = IsStreamThere(STD_ERROR_HANDLE);
  if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) OutputToConsole(stdout, STD_OUTPUT_HANDLE);
  if (!error) OutputToConsole(stderr, STD_ERROR_HANDLE);
  PrepareStreams();
}

}  // namespace zelvar
