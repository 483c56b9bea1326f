// Deleting a 200,000-file tree with the delete operation's remover against `rm -rf` of
// an identical tree, in one run: rounds alternate which of the two goes first, and the
// median of the rounds' ratios is the result (goal: <= 1.2). The disk is shared with
// whatever else runs, so only a ratio measured side by side means anything.
//   bench_delete [work-folder] [files] [rounds]
#include "cleanup/FolderRemoval.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <algorithm>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static void MakeTree(const fs::path& root, int files) {
  const int perFolder = 100;
  for (int i = 0; i < files; ++i) {
    if (i % perFolder == 0) fs::create_directories(root / ("d" + std::to_string(i / 1000)) / ("s" + std::to_string(i / perFolder)));
    std::ofstream(root / ("d" + std::to_string(i / 1000)) / ("s" + std::to_string(i / perFolder)) /
                  ("file" + std::to_string(i) + ".dat"))
        << "x";
  }
}

static double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

static double RemoveWithRm(const fs::path& tree) {
  const auto start = Clock::now();
  const std::string command = "rm -rf '" + tree.string() + "'";
  if (std::system(command.c_str()) != 0) return -1;
  return Seconds(start);
}

static double RemoveWithZelvar(const fs::path& tree, bool& clean) {
  zelvar::RRemovalLog log;
  // A real deletion always keeps files (the client's main files, the backup just written),
  // so every entry removed is checked against them.
  const std::vector<std::string> kept = {(tree.parent_path() / "WorldOfTanks.exe").string(),
                                         (tree.parent_path() / "Backup.zip").string()};
  zelvar::RRemovalBounds bounds;
  bounds.World = zelvar::TGameWorld({tree.parent_path().string()}, {});
  bounds.KeepFiles = kept;
  const zelvar::TRemovalGuard guard(bounds);
  const auto start = Clock::now();
  zelvar::TFolderRemover(guard, log).DeleteFolderTree(tree.string(), "");
  const double seconds = Seconds(start);
  clean = clean && !fs::exists(tree) && log.Failed.empty();
  return seconds;
}

int main(int argc, char** argv) {
  const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zelvar-bench-delete";
  const int files = argc > 2 ? std::atoi(argv[2]) : 200000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  std::vector<double> ratios;
  bool clean = true;
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(work);
    MakeTree(work / "ours", files);
    MakeTree(work / "baseline", files);
    double baseline = 0, ours = 0;
    if (round % 2 == 0) {
      baseline = RemoveWithRm(work / "baseline");
      ours = RemoveWithZelvar(work / "ours", clean);
    } else {
      ours = RemoveWithZelvar(work / "ours", clean);
      baseline = RemoveWithRm(work / "baseline");
    }
    if (baseline <= 0) return 1;
    std::printf("round %d: rm -rf %.3f s, DeleteFolderTree %.3f s, ratio %.3f\n", round + 1, baseline, ours,
                ours / baseline);
    ratios.push_back(ours / baseline);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("files: %d, rounds: %d\nmedian ratio: %.3f (goal <= 1.2)\n", files, rounds, ratios[ratios.size() / 2]);
  fs::remove_all(work);
  return clean ? 0 : 1;
}
