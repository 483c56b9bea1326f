// Whole-process measurements for the benchmarks: a program run as a user runs it (start-up
// and output included), and pairs of such runs interleaved so that a shared machine's
// wandering load falls on both sides alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelvar::bench {

struct RProcessRun {
  double Seconds = 0;
  std::int64_t PeakBytes = 0;  // the child's peak resident memory
  int ExitCode = -1;           // -1 when it did not end by itself
};

// Runs argv[0] (looked up in PATH) with argv, no shell, stdout to the given file, stdin
// from /dev/null; waits for it.
RProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& stdoutPath = "/dev/null");
// The same, and ends the benchmark when the program fails: a failed run measures nothing.
RProcessRun RunOrDie(const std::vector<std::string>& argv, const std::string& stdoutPath = "/dev/null");

// Runs argv like RunProcess, its stdout read through a pipe: Seconds is the time from the
// start to the first line that begins with marker (0 when none came); waits for the end.
RProcessRun RunUntilLine(const std::vector<std::string>& argv, const std::string& marker);

struct RSpread {
  double Median = 0, Min = 0, Max = 0;
};
RSpread SpreadOf(std::vector<double> values);

// One warm-up run of each, then `rounds` pairs, the side that goes first alternating.
// Each side gives its own seconds. Prints the ratio subject/baseline per pair as median,
// minimum and maximum, and gives that spread.
RSpread InterleavedPairs(const std::string& name, int rounds, const std::function<double()>& baseline,
                         const std::function<double()>& subject);

// Prints "goal <= limit: met|missed" for a median ratio.
void PrintGoal(const std::string& what, double ratio, double limit);

// The zelvar program under test: $ZELVAR_BENCH_EXE, else the one built beside the bench.
std::string ZelvarProgram();
// A console run of it on the client folder as a script would start it: no server, no
// download, no statistics, no progress line; more arguments after these.
std::vector<std::string> OfflineZelvar(const std::string& clientDir);

}  // namespace zelvar::bench
