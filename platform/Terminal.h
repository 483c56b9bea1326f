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

}  // namespace zelvar
