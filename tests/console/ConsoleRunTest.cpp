/*
 * Runs the console entry point inside the test process and checks its exit code and what it prints
 * on each of the two output streams. Each run goes through RunCaptured, which takes the arguments
 * as a list, as a program gets them, and returns outcome and texts together. What the help should
 * hold is worked out from the option table and the traits of the running system, so the same tests
 * fit every platform.
 */
#include "BuildConfig.h"
#include "console/ClientInfoCommand.h"
#include "console/ConsoleOptions.h"
#include "console/ConsoleRun.h"
#include "console/ExitCodes.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "platform/SystemTraits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zelvar {
namespace {

struct Captured {
  RConsoleOutcome outcome;
  std::string out, err;
};

// Language 1 is English and 0 Russian, as the help tests show. GoogleTest allows one capture per
// stream at a time, so a call must not be nested in another; fetching the texts ends the capture.
Captured RunCaptured(const std::vector<std::string>& args, std::uint16_t language = 1) {
  Captured c;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  RRunContext context;
  context.Language = language;
  c.outcome = RunConsole(args, context);
  c.out = ::testing::internal::GetCapturedStdout();
  c.err = ::testing::internal::GetCapturedStderr();
  return c;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search moves on by one character, so overlapping matches count too: "aa" is found twice in
  // "aaa".
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

TEST(ConsoleRun, HelpListsEveryOptionAndExitCode) {
  for (std::uint16_t language : {0, 1}) {
    const Captured c = RunCaptured({"--help"}, language);
    EXPECT_TRUE(c.outcome.Parsed);
    EXPECT_EQ(c.outcome.ExitCode, kExitSuccess);
    for (const RConsoleOption& option : ConsoleOptions()) {
      std::string shown =
          std::string("  --") + option.Name + (option.ValueName ? std::string("=") + option.ValueName : "");
      // Wine prefixes are told of only where there are any.
      const bool told = std::string(option.Name) != opt::kWinePrefix || ThisSystem().WinePrefixes;
      // Compared in both directions: an option that this system lacks must be absent, not just
      // unchecked. The blank after the name keeps it from matching the start of a longer one.
      EXPECT_EQ(c.out.find(shown + " ") != std::string::npos, told) << shown;
      EXPECT_EQ(c.out.find(Text(option.Help, language)) != std::string::npos, told);
    }
    // The line break and two blanks before the number and the blank after it keep code 2 from
    // being found in the line for 12.
    for (int code : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
      EXPECT_NE(c.out.find("\n  " + std::to_string(code) + " "), std::string::npos) << code;
  }
  EXPECT_NE(RunCaptured({"--help"}).out.find("Exit codes:\n"), std::string::npos);
}

// The help speaks of what this system has: on Windows no Wine prefix, no SIGTERM, no
// display.
TEST(ConsoleRun, HelpNamesOnlyWhatThisSystemHas) {
  for (std::uint16_t language : {0, 1}) {
    const std::string help = RunCaptured({"--help"}, language).out;
    EXPECT_EQ(help.find("--wine-prefix") != std::string::npos, ThisSystem().WinePrefixes);
    EXPECT_EQ(help.find("SIGTERM") != std::string::npos, ThisSystem().StopSignals);
    EXPECT_EQ(help.find(language == 0 ? "дисплея" : "display") != std::string::npos, ThisSystem().WindowNeedsDisplay);
    EXPECT_NE(help.find(language == 0 ? "открывает окно" : "opens its window"), std::string::npos);
  }
}

TEST(ConsoleRun, VersionAndHelpWinOverEverythingElse) {
  const std::string version = std::string("zelvar ") + build::kVersion + "\n";
  EXPECT_EQ(RunCaptured({"--version"}).out, version);
  EXPECT_EQ(RunCaptured({"--del-all", "--VERSION", "--client-info"}).out, version);
  // Help wins over version even when version comes first.
  const Captured both = RunCaptured({"/version", "--help"});
  EXPECT_TRUE(both.out.starts_with("Usage: zelvar"));
  EXPECT_EQ(both.outcome.ExitCode, kExitSuccess);
  EXPECT_EQ(both.err, "");
}

TEST(ConsoleRun, AnUnparsableLineGoesBackToStartUpWithOneMessage) {
  // The first element spells out its type because the list's type is deduced from it; the bare
  // braces after it could not supply one.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--xyz"},
                                               {"-", "--help"},
                                               {"--backup-compress-ratio=x", "--version"},
                                               {"--wot-path=it's \"x\"", "--help"}}) {
    const Captured c = RunCaptured(args);
    EXPECT_FALSE(c.outcome.Parsed) << args[0];
    EXPECT_EQ(c.outcome.ExitCode, kExitUsage);
    // Either of the two texts may explain the refusal, but together they must appear exactly once,
    // so a person never reads two reports of one bad line.
    EXPECT_EQ(Count(c.out + c.err, "Parse error at this position") + Count(c.err, "cannot be passed on"), 1u)
        << c.out << c.err;
  }
  const Captured unknown = RunCaptured({"--xyz", "--del-all"});
  EXPECT_TRUE(
      unknown.out.starts_with("Parse error at this position:  --del-all\n"
                              "The following command line options are valid: \n\n--no-progress\t\n"));
}

TEST(ConsoleRun, AMissingClientIsReportedUnlessErrorsAreSilenced) {
  const Captured c = RunCaptured({"--del-all", "--not-send-stats", "--wot-path=/nowhere/WorldOfTanks.exe"});
  // The line itself was good, so Parsed stays true and the missing executable shows only in the
  // exit code and the error text.
  EXPECT_TRUE(c.outcome.Parsed);
  EXPECT_EQ(c.outcome.ExitCode, kExitExeMissing);
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.err, "zelvar: File WorldOfTanks.exe not found!\n");
  // --no-error silences the text alone; the exit code still tells a script what happened.
  const Captured quiet = RunCaptured({"--no-error", "--not-send-stats", "--wot-path=/nowhere/WorldOfTanks.exe"});
  EXPECT_EQ(quiet.outcome.ExitCode, kExitExeMissing);
  EXPECT_EQ(quiet.err, "");
}

TEST(ConsoleRun, ClientInfoHandsOverThePathAndPrefix) {
  const Captured c = RunCaptured({"--client-info", "--wot-path=/nowhere/x", "--wine-prefix", "/nowhere/pfx"});
  std::ostringstream direct;
  RRunContext context;
  EXPECT_TRUE(c.outcome.Parsed);
  // The expected code and text come from a direct call with the same path and prefix. It also
  // fills the stream, so it has to run before the comparison of outputs below.
  EXPECT_EQ(c.outcome.ExitCode, RunClientInfo("/nowhere/x", "/nowhere/pfx", direct, context));
  EXPECT_EQ(c.out, direct.str());
  EXPECT_EQ(c.err.find("later build"), std::string::npos);
}

}  // namespace
}  // namespace zelvar
