// The console's restore: put a Zelvar backup's files back (--restore=ARCHIVE) and report.
#pragma once

#include "console/CommandLineReader.h"
#include "context/RunContext.h"

namespace zelvar {

// The options are parsed already. Gives the exit code: 0 when everything came back, 13
// when conflicts or refusals left entries, 6 when the archive is unusable.
int RunConsoleRestore(TCommandLineReader& reader, RRunContext& context);

}  // namespace zelvar
