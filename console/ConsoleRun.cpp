#include "console/ConsoleRun.h"

#include "console/ClientInfoCommand.h"
#include "console/CommandLineReader.h"
#include "console/CommandLineText.h"
#include "console/ConsoleOptions.h"
#include "console/ConsoleScanRun.h"
#include "console/ExitCodes.h"
#include "console/Usage.h"
#include "core/Language.h"

#include <iostream>

namespace zelvar {

RConsoleOutcome RunConsole(const std::vector<std::string>& args) {
  const RCommandLineText line = JoinArguments(args);
  if (!line.Ok) {
    std::cerr << Tr("zelvar: в аргументе есть и пробелы, и оба вида кавычек, его нельзя передать: ",
                    "zelvar: an argument holds blanks and both kinds of quotes and cannot be passed on: ")
              << line.BadArgument << '\n';
    return {false, kExitUsage};
  }
  // The reader removes the program's name from the front, as from a Windows command line.
  TCommandLineReader reader("zelvar " + line.Text);
  DeclareConsoleOptions(reader);
  // The reader has shown its message; reading now would parse, and show it, again.
  if (!reader.Parse()) return {false, kExitUsage};

  if (reader.ReadFlag(opt::kHelp)) {
    std::cout << UsageText() << std::flush;
    return {true, std::cout ? kExitSuccess : kExitReportFailed};
  }
  if (reader.ReadFlag(opt::kVersion)) {
    std::cout << VersionLine() << std::endl;
    return {true, std::cout ? kExitSuccess : kExitReportFailed};
  }
  if (reader.ReadFlag(opt::kClientInfo)) {
    const int code = RunClientInfo(reader.ReadPath(opt::kWotPath), reader.ReadPath(opt::kWinePrefix), std::cout);
    std::cout.flush();
    return {true, code};
  }
  return {true, RunConsoleScan(reader)};
}

}  // namespace zelvar
