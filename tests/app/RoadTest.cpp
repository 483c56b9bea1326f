// The choice of road, seen from outside: the real program started without a display.
#include "BuildConfig.h"
#include "console/ExitCodes.h"
#include "tests/app/RunZelvar.h"
#include "tests/support/TempTree.h"
#include "tools/demo_client/DemoClient.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::RunResult;
using test::RunZelvar;

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// The command line itself is fine, so the code is kExitNoWindow and not kExitUsage. The complaint
// goes to stderr and leaves stdout empty.
TEST(Road, NoArgumentsTakeTheWindowRoad) {
  const RunResult r = RunZelvar("");
  EXPECT_EQ(r.code, kExitNoWindow);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("zelvar: no display for the window; run 'zelvar --help' for the console mode\n"),
            std::string::npos)
      << r.err;
}

// The message quotes what follows the unknown --xyz, not the word itself. There is no display here
// either, but the exit code tells of the bad line rather than of the missing window.
TEST(Road, AnUnparsableLineIsReportedOnceThenTheWindowRoadFails) {
  const RunResult r = RunZelvar("--xyz --del-all");
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_EQ(Count(r.out, "Parse error at this position"), 1u) << r.out;
  EXPECT_TRUE(r.out.starts_with("Parse error at this position:  --del-all\n")) << r.out;
  EXPECT_NE(r.out.find("\n--wine-prefix=\t\n--help\t\n--version\t\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("the command line could not be read and there is no display for the window"), std::string::npos)
      << r.err;
}

TEST(Road, HelpAndVersionNeverOpenTheWindow) {
  // A display that the window would use: the console road still ends first.
  const RunResult version = RunZelvar("--version", "QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(version.code, kExitSuccess);
  // Compares the whole output, so an extra line before or after the version fails the test.
  EXPECT_EQ(version.out, std::string("zelvar ") + build::kVersion + "\n");
  const RunResult help = RunZelvar("--help", "QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(help.code, kExitSuccess);
  EXPECT_NE(help.out.find("\nExit codes:\n"), std::string::npos);
  EXPECT_EQ(help.err.find("window"), std::string::npos) << help.err;
}

// Only the beginning is compared, which leaves the rest of the help free to change. The 80 in the
// failure message counts bytes, and each Cyrillic letter takes two.
TEST(Road, ARussianLocaleGetsRussianHelp) {
  const RunResult help = RunZelvar("--help", "LC_ALL=ru_RU.UTF-8");
  EXPECT_EQ(help.code, kExitSuccess);
  EXPECT_TRUE(help.out.starts_with("Использование: zelvar")) << help.out.substr(0, 80);
}

TEST(Road, AConsoleRunOnAMissingClientSaysSoAndFails) {
  const RunResult r = RunZelvar("--wot-path='/no where/WorldOfTanks.exe' --del-all");
  EXPECT_EQ(r.code, kExitExeMissing);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("File WorldOfTanks.exe not found!"), std::string::npos) << r.err;
}

// LD_DEBUG=libs makes the glibc loader trace the libraries it searches for and initialises on
// stderr. The check for "calling init" comes first because without a trace the two checks for
// absent names would pass and prove nothing.
TEST(Road, AShortConsoleRunMapsNeitherQtNorTheNetworkLibrary) {
  const RunResult r = RunZelvar("--version", "LD_DEBUG=libs");
  EXPECT_EQ(r.code, kExitSuccess);
  EXPECT_NE(r.err.find("calling init"), std::string::npos) << "the loader's trace is missing";
  EXPECT_EQ(r.err.find("libQt"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("libcurl"), std::string::npos) << r.err;
}

TEST(Road, TheWindowRoadHandsTheProcessToTheWindowProgram) {
  // A platform Qt cannot load: only the window program knows Qt's own complaint.
  const RunResult r = RunZelvar("", "QT_QPA_PLATFORM=no-such-platform");
  // The rejected platform name in stderr shows that Qt was really reached. The exact exit code is
  // left open, since it depends on how Qt ends the process.
  EXPECT_NE(r.err.find("no-such-platform"), std::string::npos) << r.err;
  EXPECT_NE(r.code, kExitSuccess);
}

// The program is copied alone into an empty folder, so no window program stands beside it. DISPLAY
// is set to get past the check for a missing display, which ends with the same exit code; only the
// message tells the two failures apart. LC_ALL=C keeps that message in English.
TEST(Road, AMissingWindowProgramIsReportedAsNoWindow) {
  const test::TempTree tree;
  const fs::path dir = tree.Path();
  const fs::path lonely = dir / "zelvar";
  fs::copy_file(ZELVAR_EXE, lonely);
  const std::string command =
      "env DISPLAY=:99 LC_ALL=C '" + lonely.string() + "' 2>'" + (dir / "err").string() + "' >/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code: on Linux an exit code of 3 comes back as
  // 768. WEXITSTATUS has a meaning only after a normal exit.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitNoWindow);
  const std::string err = ReadAll(dir / "err");
  EXPECT_NE(err.find("the window could not be started"), std::string::npos) << err;
  EXPECT_NE(err.find("zelvar-window"), std::string::npos) << err;
}

// Output that a full disk or a missing folder does not take fails the run with the
// system's reason, whichever output it was.
TEST(Road, OutputThatCannotBeWrittenExitsWith12AndSaysWhy) {
  const test::TempTree tree;
  demo::RDemoClientOptions options;
  options.Target = tree.Path("prefix");
  const demo::RDemoClient client = demo::MakeDemoClient(options);
  const std::string scan =
      "--not-connect-server --not-download-extendedlist --not-send-stats --no-progress --wot-path='" +
      client.ClientDir.string() + "'";
  // One failing output each: stdoutTarget is where stdout is sent, and it stays empty when the
  // output that fails is a report file.
  struct Case {
    std::string args, stdoutTarget, reason;
  };
  // Opening /dev/full succeeds and only writing to it fails, so a run has to notice errors when it
  // writes or flushes, even for output as short as the version line.
  std::vector<Case> cases = {
      {"--version", "/dev/full", "No space left on device"},
      {"--help", "/dev/full", "No space left on device"},
      {"--client-info --wot-path='" + client.ClientDir.string() + "'", "/dev/full", "No space left on device"},
      {scan, "/dev/full", "No space left on device"},  // the tree
      {scan + " --report=-", "/dev/full", "No space left on device"},
  };
  // A device of the test's own, made as /dev/full is: the report goes into it, and fails.
  const std::string full = tree.Path("full");
  // Making a device node needs privileges. Where that is refused, only this case is left out and
  // the others still run.
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)
    cases.push_back({scan + " --report='" + full + "'", "", "No space left on device"});
  for (const Case& c : cases) {
    // HOME points into the temporary tree, so whatever a run keeps under it stays out of the
    // tester's own home folder.
    const RunResult r = RunZelvar(c.args, "HOME='" + tree.Path() + "'", c.stdoutTarget);
    EXPECT_EQ(r.code, kExitReportFailed) << c.args;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << "\n" << r.err;
  }
}

}  // namespace
}  // namespace zelvar
