// Deleting a 200,000-file tree with the delete operation's remover against `rm -rf` of
// an identical tree, in one run. Prints both times and their ratio (goal: <= 1.2).
//   bench_delete [work-folder] [files]
#include "cleanup/FolderRemoval.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

int main(int argc, char** argv) {
  const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zelvar-bench-delete";
  const int files = argc > 2 ? std::atoi(argv[2]) : 200000;
  fs::remove_all(work);
  MakeTree(work / "ours", files);
  MakeTree(work / "baseline", files);

  auto start = Clock::now();
  const std::string command = "rm -rf '" + (work / "baseline").string() + "'";
  if (std::system(command.c_str()) != 0) return 1;
  const double baseline = Seconds(start);

  zelvar::RRemovalLog log;
  zelvar::TRemovalGuard guard({});
  start = Clock::now();
  zelvar::TFolderRemover(guard, log).DeleteFolderTree((work / "ours").string(), "");
  const double ours = Seconds(start);

  std::printf("files: %d\nrm -rf: %.3f s\nDeleteFolderTree: %.3f s\nratio: %.3f (goal <= 1.2)\n", files, baseline,
              ours, ours / baseline);
  const bool gone = !fs::exists(work / "ours") && log.Failed.empty();
  fs::remove_all(work);
  return gone ? 0 : 1;
}
