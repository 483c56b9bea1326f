// The whole zelvar process restoring a cleanup of a demo client (every entry tested, every
// file put back with its mode and time) against plain `unzip -q` and against `7z x` of the
// same archive into an empty folder, each in interleaved pairs of whole processes, nothing
// subtracted. Each round starts from a fresh copy of the cleaned client, made outside the
// timing; every side is followed by sync.
//   bench_restore [work-folder] [extra files, default 20000] [runs, default 5]
#include "bench/support/WholeProcess.h"
#include "bench/support/WorkFolder.h"
#include "tools/demo_client/DemoClient.h"
#include "tools/support/ToolOptions.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Timed(const std::vector<std::string>& argv) {
  const auto start = Clock::now();
  zelvar::bench::RunOrDie(argv);
  sync();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string workDir;
  std::int64_t files = 20000;
  int runs = 5;
  zelvar::tools::TToolOptions line("bench_restore", "usage: bench_restore [WORK_DIR [FILES [RUNS]]]\n");
  line.Word("work folder", workDir, false).CountWord("files", files).CountWord("runs", runs, 1);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  const fs::path work = workDir.empty() ? fs::temp_directory_path() / "zelvar-bench-restore" : fs::path(workDir);
  if (!zelvar::bench::ClaimWorkFolderFor("bench_restore", work)) return 2;
  zelvar::demo::RDemoClientOptions demo;
  demo.Target = work / "prefix";
  demo.BulkFiles = files;
  const zelvar::demo::RDemoClient client = zelvar::demo::MakeDemoClient(demo);

  const fs::path archive = work / "backup.zip";
  std::vector<std::string> cleanup = zelvar::bench::OfflineZelvar(client.ClientDir.string());
  cleanup.insert(cleanup.end(), {"--backup-all", "--del-all", "--backup-file-name=" + archive.string(),
                                 "--report=" + (work / "cleanup.json").string()});
  zelvar::bench::RunOrDie(cleanup);
  const fs::path cleaned = work / "cleaned";
  // The demo's packages are sparse: cp keeps them so, a plain copy would write gigabytes.
  zelvar::bench::RunOrDie({"cp", "-a", "--sparse=always", client.Prefix.string(), cleaned.string()});
  std::printf("archive: %s, %lld bytes\n", archive.c_str(), static_cast<long long>(fs::file_size(archive)));

  std::vector<std::string> restore = zelvar::bench::OfflineZelvar(client.ClientDir.string());
  restore.insert(restore.end(), {"--restore=" + archive.string(), "--report=" + (work / "restore.json").string()});
  const fs::path unzipped = work / "unzipped";
  auto fresh = [&] {
    fs::remove_all(client.Prefix);
    zelvar::bench::RunOrDie({"cp", "-a", "--sparse=always", cleaned.string(), client.Prefix.string()});
    fs::remove_all(unzipped);
    fs::create_directories(unzipped);
    sync();
  };
  const auto peer = [&](const std::string& name, const std::vector<std::string>& argv) {
    const zelvar::bench::RSpread ratio = zelvar::bench::InterleavedPairs(
        "zelvar --restore vs " + name, runs,
        [&] {
          fresh();
          return Timed(argv);
        },
        [&] {
          fresh();
          return Timed(restore);
        });
    zelvar::bench::PrintGoal("zelvar --restore / " + name, ratio.Median, 1.0);
  };
  peer("unzip -q", {"unzip", "-q", "-o", archive.string(), "-d", unzipped.string()});
  peer("7z x", {"7z", "x", "-y", "-bso0", "-bsp0", "-o" + unzipped.string(), archive.string()});
  zelvar::bench::RemoveWorkFolder(work);
  return 0;
}
