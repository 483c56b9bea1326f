// The start-up of the console: `zelvar --version` against `find --version`, whole
// processes in interleaved pairs (goal: <= 1.5).
//   zelvar-bench-startup [pairs, default 15] [runs per side of a pair, default 100]
#include "bench/support/WholeProcess.h"
#include "tools/support/ToolOptions.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Runs(const std::vector<std::string>& argv, int runs) {
  double seconds = 0;
  for (int i = 0; i < runs; ++i) seconds += zelvar::bench::RunOrDie(argv).Seconds;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 15, runs = 100;
  zelvar::tools::TToolOptions line("zelvar-bench-startup", "usage: zelvar-bench-startup [PAIRS [RUNS]]\n");
  line.CountWord("pairs", pairs, 1).CountWord("runs", runs, 1);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  const std::vector<std::string> find = {"find", "--version"};
  const std::vector<std::string> zelvar = {zelvar::bench::ZelvarProgram(), "--version"};
  const double ratio = zelvar::bench::InterleavedPairs(
                           "zelvar --version vs find --version", pairs, [&] { return Runs(find, runs); },
                           [&] { return Runs(zelvar, runs); })
                           .Median;
  zelvar::bench::PrintGoal("zelvar --version vs find --version", ratio, 1.5);
  return 0;
}
