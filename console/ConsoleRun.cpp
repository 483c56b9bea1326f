#include "console/ConsoleRun.h"

#include "console/ClientInfoCommand.h"
#include "console/CommandLineReader.h"
#include "console/CommandLineText.h"
#include "console/ConsoleOptions.h"
#include "console/ConsoleRestoreRun.h"
#include "console/ConsoleScanRun.h"
#include "console/ExitCodes.h"
#include "console/StandardOutput.h"
#include "console/Usage.h"
#include "core/Texts.h"

#include <iostream>

namespace zelvar {
namespace {

// The code of a run whose only output is standard output.
int WithOutputChecked(int code, unsigned language) {
  const std::optional<std::string> failure = StandardOutputFailure(language);
  if (!failure) return code;
  std::cerr << "zelvar: " << StandardOutputMessage(*failure, language) << '\n';
  return code == kExitSuccess ? kExitReportFailed : code;
}

}  // namespace

RConsoleOutcome RunConsole(const std::vector<std::string>& args, RRunContext& context) {
  const TStandardOutputWatch watch;
  const RCommandLineText line = JoinArguments(args);
  if (!line.Ok) {
    std::cerr << TextWith(sArgumentCannotPass, context.Language, {line.BadArgument});
    return {false, kExitUsage};
  }
  // The reader removes the program's name from the front, as from a Windows command line.
  TCommandLineReader reader("zelvar " + line.Text);
  DeclareConsoleOptions(reader);
  // The reader has shown its message; reading now would parse, and show it, again.
  if (!reader.Parse()) return {false, kExitUsage};

  if (reader.ReadFlag(opt::kHelp)) {
    std::cout << UsageText(context.Language);
    return {true, WithOutputChecked(kExitSuccess, context.Language)};
  }
  if (reader.ReadFlag(opt::kVersion)) {
    std::cout << VersionLine() << '\n';
    return {true, WithOutputChecked(kExitSuccess, context.Language)};
  }
  if (reader.ReadFlag(opt::kClientInfo)) {
    const int code =
        RunClientInfo(reader.ReadPath(opt::kWotPath), reader.ReadPath(opt::kWinePrefix), std::cout, context);
    return {true, WithOutputChecked(code, context.Language)};
  }
  if (reader.Existed(opt::kRestore)) return {true, RunConsoleRestore(reader, context)};
  return {true, RunConsoleScan(reader, context)};
}

}  // namespace zelvar
