// The window against the console on a generated demo client, as medians of interleaved
// pairs with their spread: the whole window process on the offscreen platform, from its
// start to the first paint of the scanned tree (the window scans at start from its
// settings and says when that paint is done), against the whole console scan of the same
// client. Both are a portable copy of the program with its own settings beside it.
// Build without sanitizers (CMAKE_BUILD_TYPE=Release) before reading the numbers.
#include "bench/support/DemoBench.h"
#include "bench/support/WholeProcess.h"
#include "settings/Settings.h"
#include "tests/support/OfflineSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using zelvar::demo::RDemoClient;

// The line the window prints after that paint (ZELVAR_QUIT_AFTER_TREE), and then ends.
constexpr const char* kPaintedLine = "zelvar: tree painted";

// zelvar and its window (beside it, as zelvar starts it) beside their settings, so that the copy reads them as its own.
fs::path PortableCopy(const RDemoClient& made) {
  const fs::path dir = made.Prefix / "zelvar-bench-program";
  fs::create_directories(dir);
  const fs::path console = zelvar::bench::ZelvarProgram();
  for (const fs::path& file :
       {console, console.parent_path() / "zelvar-window", console.parent_path() / "ExtendedList.json"})
    fs::copy_file(file, dir / file.filename(), fs::copy_options::overwrite_existing);
  // The settings a user who scans at start would have: the client chosen, nothing online.
  zelvar::RSettingsGlobals s = zelvar::test::OfflineSettings();
  std::uint16_t language = 0;
  s.GameFileName = (made.ClientDir / "WorldOfTanks.exe").string();
  s.ScanOnStartup = true;
  s.BackupFileName = (made.Prefix / "zelvar-bench-backup.zip").string();
  zelvar::TSettings((dir / "Zelvar.json").string(), s, language).Save();
  return dir / console.filename();
}

int Compare(const RDemoClient& made, const zelvar::bench::RDemoBenchOptions& options) {
  const fs::path program = PortableCopy(made);
  std::vector<std::string> console = zelvar::bench::OfflineZelvar(made.ClientDir.string());
  console[0] = program.string();
  const std::vector<std::string> window = {program.string()};
  auto windowRun = [&] {
    const zelvar::bench::RProcessRun run = zelvar::bench::RunUntilLine(window, kPaintedLine);
    if (run.ExitCode != 0 || run.Seconds <= 0) {
      std::fprintf(stderr, "zelvar-bench-window: the window ended (exit code %d) without painting a scanned tree\n",
                   run.ExitCode);
      std::exit(1);
    }
    return run.Seconds;
  };
  const double ratio = zelvar::bench::InterleavedPairs(
                           "window to its scanned tree vs console scan", options.Runs,
                           [&] { return zelvar::bench::RunOrDie(console).Seconds; }, windowRun)
                           .Median;
  zelvar::bench::PrintGoal("window to its scanned tree vs console scan", ratio, 1.5);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zelvar::bench::RDemoBenchOptions options;
  options.Files = 200000;
  zelvar::tools::TToolOptions line("zelvar-bench-window",
                                   "usage: zelvar-bench-window [--dir NEW_DIR] [--files N] [--runs K] [--keep]\n");
  zelvar::bench::DemoBenchOptions(line, options);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  // Both sides see these; the console road reads neither.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("ZELVAR_QUIT_AFTER_TREE", "1", 1);
  const std::optional<RDemoClient> made = zelvar::bench::MakeBenchClient("zelvar-bench-window", options);
  if (!made) return 1;
  const int rc = Compare(*made, options);
  zelvar::bench::RemoveBenchClient(*made, options);
  return rc;
}
