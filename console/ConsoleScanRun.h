// The console run proper: locate the client of --wot-path, scan it, back up and delete
// what the options name, and report.
#pragma once

#include "console/CommandLineReader.h"
#include "context/RunContext.h"

namespace zelvar {

// The options are parsed already. Gives the exit code.
int RunConsoleScan(TCommandLineReader& reader, RRunContext& context);

}  // namespace zelvar
