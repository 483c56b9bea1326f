// Facts about the process's standard streams, and the stop request that Ctrl-C sends.
#pragma once

#include <string>

namespace zelvar {

bool IsStandardInputTerminal();
bool IsStandardErrorTerminal();
// One line from standard input; false at its end.
bool ReadStandardInputLine(std::string& line);

// SIGINT and SIGTERM set the process-wide stop request (core/StopRequest.h) instead of
// ending the process; a second one ends it the usual way.
void InstallStopRequestSignals();
bool StopRequestedBySignal();
void ClearStopRequest();

// A program without a console of its own (the Windows window program) started with
// options from one: its output and error streams that nobody redirected go to the
// console of the program that started it. Its input stays unattached, since that
// console's own shell reads it meanwhile. Nothing to do elsewhere.
void UseParentConsole();

}  // namespace zelvar
