// Text on a Windows console: the console takes UTF-16 through WriteConsoleW, so the
// program's UTF-8 reaches it whole, however the C++ streams cut it into pieces.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

namespace zelvar {

// A stream buffer that writes to one console: the bytes wait until a flush or a full
// buffer, and a UTF-8 sequence cut at the end waits for its other bytes.
class TConsoleBuffer : public std::streambuf {
 public:
  explicit TConsoleBuffer(HANDLE console);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();
  HANDLE console_;
  char buffer_[4096];
};

// True when handle is a console (not a pipe or a file).
bool IsConsole(HANDLE handle);

// One line typed at the console, without its line end; false at its end or on an error.
bool ReadConsoleLine(HANDLE console, std::string& line);

// The console's code pages as the user had them, put back by RestoreConsoleCodePages.
void KeepConsoleCodePages();
void RestoreConsoleCodePages();

// What a console control event does: a Ctrl-C or Ctrl-Break asks the run to stop (a second
// one ends the process the usual way); closing the console, logging off and shutting
// down ask it to stop too, and since the system ends the process once the handler
// returns, the handler holds it until the run has stopped and ended the process itself.
enum class ConsoleEventAction { EndProcess, Stop, StopAndHold };
ConsoleEventAction TakeConsoleEvent(DWORD event);

}  // namespace zelvar
