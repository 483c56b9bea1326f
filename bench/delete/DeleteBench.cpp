// Deleting a 200,000-file tree with the delete operation's remover against `rm -rf` of
// an identical tree, in one run: rounds alternate which of the two goes first, and the
// median of the rounds' ratios is the result (goal: <= 1.0). The disk is shared with
// whatever else runs, so only a ratio measured side by side means anything.
// The trees are written to the disk (sync) before each round, so neither side pays for the
// other's write-back. Then the whole zelvar process, scan included, running --del-all on a
// demo client with as many files against `rm -rf` of the same folders of a twin client, in
// interleaved pairs. With ZELVAR_BENCH_WHOLE_ONLY set, only the whole-process pairs run.
//   bench_delete [work-folder] [files] [rounds]
#include "bench/support/WholeProcess.h"
#include "bench/support/WorkFolder.h"
#include "cleanup/FolderRemoval.h"
#include "tools/demo_client/DemoClient.h"
#include "tools/support/ToolOptions.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static void MakeTree(const fs::path& root, int files) {
  const int perFolder = 100;
  for (int i = 0; i < files; ++i) {
    if (i % perFolder == 0)
      fs::create_directories(root / ("d" + std::to_string(i / 1000)) / ("s" + std::to_string(i / perFolder)));
    std::ofstream(root / ("d" + std::to_string(i / 1000)) / ("s" + std::to_string(i / perFolder)) /
                  ("file" + std::to_string(i) + ".dat"))
        << "x";
  }
}

static double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

static double RemoveWithRm(const fs::path& tree) {
  return zelvar::bench::RunOrDie({"rm", "-rf", tree.string()}).Seconds;
}

// A demo client whose bulk files lie mostly in its mods and res_mods folders.
static zelvar::demo::RDemoClient MakeClient(const fs::path& prefix, int files) {
  zelvar::demo::RDemoClientOptions options;
  options.Target = prefix;
  options.BulkFiles = files;
  return zelvar::demo::MakeDemoClient(options);
}

// What --del-all removes from a demo client, as rm -rf is told to remove it from the twin
// (the few loose logs left aside): the mods folders, the external mods, the updates, the
// replays, the screenshots and the game's roaming folder.
static std::vector<std::string> RmOfDelAll(const zelvar::demo::RDemoClient& twin) {
  const fs::path& client = twin.ClientDir;
  std::vector<std::string> rm = {"rm", "-rf"};
  for (const fs::path& target :
       {client / "mods", client / "res_mods", client / "ModPack", client / "Updates", client / "replays",
        client / "screenshots", client.parent_path() / "WoT_ExternalMods", twin.Preferences.parent_path()})
    rm.push_back(target.string());
  return rm;
}

// The whole zelvar process, its scan included, running --del-all on a demo client against
// rm -rf of the same folders of a twin client; both written to the disk before each pair,
// the side that goes first alternating.
static void WholeProcess(const fs::path& work, int files, int rounds) {
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    zelvar::bench::ClaimWorkFolder(work);
    const zelvar::demo::RDemoClient ours = MakeClient(work / "ours", files);
    const zelvar::demo::RDemoClient twin = MakeClient(work / "twin", files);
    sync();
    std::vector<std::string> zelvar = zelvar::bench::OfflineZelvar(ours.ClientDir.string());
    zelvar.push_back("--del-all");
    const std::vector<std::string> rm = RmOfDelAll(twin);
    double baseline = 0, subject = 0;
    if (round % 2 == 0) {
      baseline = zelvar::bench::RunOrDie(rm).Seconds;
      subject = zelvar::bench::RunOrDie(zelvar).Seconds;
    } else {
      subject = zelvar::bench::RunOrDie(zelvar).Seconds;
      baseline = zelvar::bench::RunOrDie(rm).Seconds;
    }
    if (fs::exists(ours.ClientDir / "ModPack") || fs::exists(ours.Preferences.parent_path())) {
      std::fprintf(stderr, "zelvar --del-all left the external mods or the roaming folder\n");
      std::exit(1);
    }
    std::printf("pair %d: rm -rf %.3f s, zelvar --del-all %.3f s, ratio %.3f\n", round + 1, baseline, subject,
                subject / baseline);
    std::fflush(stdout);
    ratios.push_back(subject / baseline);
  }
  const zelvar::bench::RSpread spread = zelvar::bench::SpreadOf(ratios);
  std::printf(
      "zelvar --del-all, whole process with its scan, vs rm -rf, %d bulk files: ratio median %.3f "
      "(min %.3f, max %.3f) over %d pairs (goal <= 1.0, target <= 0.8)\n",
      files, spread.Median, spread.Min, spread.Max, rounds);
  zelvar::bench::RemoveWorkFolder(work);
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
  std::string workDir;
  int files = 200000;
  int rounds = 3;
  zelvar::tools::TToolOptions line("bench_delete", "usage: bench_delete [WORK_DIR [FILES [ROUNDS]]]\n");
  line.Word("work folder", workDir, false).CountWord("files", files, 1).CountWord("rounds", rounds, 1);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  const fs::path work = workDir.empty() ? fs::temp_directory_path() / "zelvar-bench-delete" : fs::path(workDir);
  if (!zelvar::bench::ClaimWorkFolderFor("bench_delete", work)) return 2;
  std::vector<double> ratios;
  bool clean = true;
  const bool wholeOnly = std::getenv("ZELVAR_BENCH_WHOLE_ONLY") != nullptr;
  for (int round = 0; !wholeOnly && round < rounds; ++round) {
    zelvar::bench::ClaimWorkFolder(work);
    MakeTree(work / "ours", files);
    MakeTree(work / "baseline", files);
    sync();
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
  if (!wholeOnly) {
    const zelvar::bench::RSpread spread = zelvar::bench::SpreadOf(ratios);
    std::printf("files: %d, rounds: %d\nmedian ratio: %.3f (min %.3f, max %.3f) (goal <= 1.0)\n", files, rounds,
                spread.Median, spread.Min, spread.Max);
  }
  WholeProcess(work, files, rounds);
  return clean ? 0 : 1;
}
