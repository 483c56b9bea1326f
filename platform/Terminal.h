// Facts about the process's standard streams, and the stop request that Ctrl-C sends.
#pragma once

#include <string>

namespace zelvar {

bool IsStandardInputTerminal();
bool IsStandardErrorTerminal();
// One line from standard input; false at its end.
bool ReadStandardInputLine(std::string& line);

// SIGINT and SIGTERM (on Windows Ctrl-C, Ctrl-Break and the console's closing) are
// recorded as a stop request instead of ending the process; a second one ends it the usual
// way. The console's job watch hands the request on to the job at work, and network waits
// end at it.
void InstallStopRequestSignals();
bool StopRequestedBySignal();
// What a stop signal does, for the console's own handler and for tests: true when one was
// recorded before.
bool RecordStopSignal() noexcept;
void ClearStopRequest();

// A program without a console of its own (the Windows window program) started with
// options from one: its output and error streams that nobody redirected go to the
// console of the program that started it. Its input stays unattached, since that
// console's own shell reads it meanwhile. Nothing to do elsewhere.
void UseParentConsole();

}  // namespace zelvar
