/*
 * Starts programs with posix_spawnp, measures their wall time and peak memory, and turns repeated
 * measurements into ratios. RunProcess does one run, RunOrDie adds the check of the exit code, and
 * RunUntilLine times the first matching output line instead of the whole run. InterleavedPairs
 * knows nothing of processes: it calls two functions that return seconds and sums up their ratios
 * with SpreadOf.
 */
#include "bench/support/WholeProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace zelvar::bench {

namespace {

// posix_spawn's argument vector over text, which must outlive it.
std::vector<char*> ArgvOf(std::vector<std::string>& text) {
  std::vector<char*> argv;
  for (std::string& arg : text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

RProcessRun RunProcess(const std::vector<std::string>& args, const std::string& stdoutPath) {
  // posix_spawnp takes non-const char pointers, so the arguments are copied, and the copy stays
  // alive through the spawn.
  std::vector<std::string> text = args;
  const std::vector<char*> argv = ArgvOf(text);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  RProcessRun run;
  // The clock starts before the spawn, so creating the process counts as part of its time.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A program that could not be started keeps the defaults: 0 seconds and exit code -1, which
  // RunOrDie treats as a failure.
  if (failed != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Linux gives ru_maxrss in KiB: 2048 becomes 2097152 bytes.
  run.PeakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

RProcessRun RunUntilLine(const std::vector<std::string>& args, const std::string& marker) {
  std::vector<std::string> text = args;
  const std::vector<char*> argv = ArgvOf(text);
  RProcessRun run;
  int pipeEnds[2];
  // Close-on-exec drops both pipe ends in the child; the copy made by dup2 lacks that flag and
  // stays as its stdout.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or read would never report the end of the output.
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    return run;
  }
  // Lines are matched as they come; the rest of the output is read to its end.
  std::string pending;
  bool seen = false;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Reading goes on after the match, since a child writing to a full pipe would block and never
    // exit.
    if (seen) continue;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t begin = 0, end; !seen && (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1)
      if (std::string_view(pending).substr(begin, end - begin).starts_with(marker)) {
        seen = true;
        run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
    // Only the unfinished last line is kept. With marker "ready", the chunks "a\nre" and "ady\n"
    // leave "re" after the first and match "ready" after the second.
    if (const std::size_t last = pending.rfind('\n'); last != std::string::npos) pending.erase(0, last + 1);
  }
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.PeakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

RProcessRun RunOrDie(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  const RProcessRun run = RunProcess(argv, stdoutPath);
  if (run.ExitCode != 0) {
    std::string line;
    for (const std::string& arg : argv) line += " " + arg;
    std::fprintf(stderr, "failed (exit code %d):%s\n", run.ExitCode, line.c_str());
    std::exit(1);
  }
  return run;
}

RSpread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  if (values.empty()) return {};
  // An even count takes the upper middle value: 1, 2, 3, 4 gives index 2, so 3.
  return {values[values.size() / 2], values.front(), values.back()};
}

RSpread InterleavedPairs(const std::string& name, int rounds, const std::function<double()>& baseline,
                         const std::function<double()>& subject) {
  // The warm-up results are dropped, so cold caches do not weigh on the first pair.
  baseline();
  subject();
  std::vector<double> ratios, base, measured;
  for (int round = 0; round < rounds; ++round) {
    double b = 0, s = 0;
    if (round % 2 == 0)
      b = baseline(), s = subject();
    else
      s = subject(), b = baseline();
    base.push_back(b);
    measured.push_back(s);
    // Each ratio stays within its pair, so the result can differ from the ratio of the printed
    // medians: baselines 1, 2, 4 and subjects 3, 2, 4 give ratios 3, 1, 1 with median 1, though
    // the medians are 2 and 3.
    ratios.push_back(s / b);
  }
  const RSpread ratio = SpreadOf(ratios);
  std::printf(
      "%s: ratio median %.3f (min %.3f, max %.3f) over %d pairs; baseline median %.4f s, subject median %.4f s\n",
      name.c_str(), ratio.Median, ratio.Min, ratio.Max, rounds, SpreadOf(base).Median, SpreadOf(measured).Median);
  return ratio;
}

void PrintGoal(const std::string& what, double ratio, double limit) {
  // A ratio equal to the limit counts as met; the comparison uses the unrounded value.
  std::printf("goal %s <= %.2f: %s\n", what.c_str(), limit, ratio <= limit ? "met" : "missed");
}

std::string ZelvarProgram() {
  const char* chosen = std::getenv("ZELVAR_BENCH_EXE");
  // An empty environment variable counts as unset; the fallback is the macro of the same name,
  // fixed at build time.
  return chosen != nullptr && *chosen != '\0' ? chosen : ZELVAR_BENCH_EXE;
}

std::vector<std::string> OfflineZelvar(const std::string& clientDir) {
  return {ZelvarProgram(),        "--wot-path=" + clientDir,
          "--not-connect-server", "--not-download-extendedlist",
          "--not-send-stats",     "--no-progress"};
}

}  // namespace zelvar::bench
