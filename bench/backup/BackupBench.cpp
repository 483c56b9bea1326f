// Writing the backup of a generated mixed tree through our binding against the 7z command
// line (the same library) on the same files, interleaved run by run because the wall time
// of a shared machine wanders. Prints the median times and their ratio for level 1
// (Deflate64, goal <= 1.05 against -mm=Deflate64 -mx=1) and level 0 (goal <= 1.05 against
// -mx=0), and the CPU time of both. Our archive is on the disk when the writer returns, so
// 7z is followed by sync; `7z t` tests both archives after every run. Then the whole
// zelvar process backing up a demo client's internal mods (the same tree, scan included)
// against `7z a` of its mods and res_mods folders followed by sync, in interleaved pairs.
//   bench_backup [work-folder] [megabytes, default 1024] [runs, default 5] [small]
// "small" makes every file 4 to 256 KB, the shape of a big mods folder.
#include "bench/support/WholeProcess.h"
#include "bench/support/WorkFolder.h"
#include "cleanup/BackupFolderTree.h"
#include "cleanup/SevenZipArchive.h"
#include "tools/demo_client/DemoClient.h"
#include "tools/support/ToolOptions.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kLibrary = "/usr/lib/p7zip/7z.so";

// Text logs, JSON lines, slices of system libraries and random bytes, in files from 4 KB
// to 16 MB spread over mod-like folders.
std::uint64_t MakeTree(const fs::path& root, std::uint64_t bytes, bool smallOnly) {
  std::mt19937_64 random(20240305);
  std::string library;
  {
    std::ifstream in(kLibrary, std::ios::binary);
    library.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::uint64_t total = 0;
  for (int i = 0; total < bytes; ++i) {
    const bool large = !smallOnly && random() % 10 < 3;
    const std::size_t size = large ? (1u << 20) + random() % (15u << 20) : 4096 + random() % (252u << 10);
    std::string data;
    data.reserve(size);
    switch (i % 4) {
      case 0:
        while (data.size() < size)
          data += "2024-03-05 12:34:" + std::to_string(random() % 60) + " INFO [battle] vehicle " +
                  std::to_string(random() % 500) + " spotted at " + std::to_string(random() % 1000) + "\n";
        break;
      case 1:
        while (data.size() < size)
          data += "{\"id\":" + std::to_string(random() % 100000) + ",\"name\":\"tank_" +
                  std::to_string(random() % 900) + "\",\"hp\":" + std::to_string(random() % 3000) + "}\n";
        break;
      case 2:
        while (data.size() < size) {
          const std::size_t from = random() % (library.size() - 65536);
          data.append(library, from, 65536);
        }
        break;
      default:
        while (data.size() < size) {
          const std::uint64_t word = random();
          data.append(reinterpret_cast<const char*>(&word), sizeof word);
        }
    }
    data.resize(size);
    const fs::path folder =
        root / "mods" / "1.2.3" / ("mod_" + std::to_string(i % 37)) / ("part_" + std::to_string(i % 5));
    fs::create_directories(folder);
    std::ofstream(folder / ("file_" + std::to_string(i) + ".bin"), std::ios::binary).write(data.data(), data.size());
    total += size;
  }
  return total;
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct RTiming {
  double Wall = 0;
  double Cpu = 0;
};

RTiming RunOurs(const std::vector<zelvar::RArchiveItem>& items, const std::string& zip, std::uint32_t level) {
  zelvar::RArchiveOptions options;
  options.Method = level == 0 ? zelvar::ArchiveMethod::Copy : zelvar::ArchiveMethod::Deflate64;
  options.Level = level;
  const double cpu = CpuSeconds(RUSAGE_SELF);
  const auto start = Clock::now();
  const zelvar::RArchiveResult result = zelvar::WriteZipArchive(kLibrary, zip, items, options);
  RTiming t{std::chrono::duration<double>(Clock::now() - start).count(), CpuSeconds(RUSAGE_SELF) - cpu};
  if (!result.Ok) {
    std::fprintf(stderr, "backup failed: %s\n", result.Message.c_str());
    std::exit(1);
  }
  return t;
}

RTiming RunCli(const fs::path& root, const std::string& zip, std::uint32_t level) {
  const std::string method = level == 0 ? "" : " -mm=Deflate64";
  const std::string command = "cd '" + root.string() + "' && 7z a -tzip" + method + " -mx=" + std::to_string(level) +
                              " -bd -bso0 -bsp0 '" + zip + "' mods";
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "7z failed\n");
    std::exit(1);
  }
  sync();
  return RTiming{std::chrono::duration<double>(Clock::now() - start).count(), CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

// 7z as the independent judge: every entry of the archive reads back with its checksum.
void TestArchive(const std::string& zip) { zelvar::bench::RunOrDie({"7z", "t", "-bd", "-bso0", "-bsp0", zip}); }

std::vector<std::string> SevenZipCommand(const std::string& zip, std::uint32_t level,
                                         const std::vector<std::string>& folders) {
  std::vector<std::string> args = {"7z", "a", "-tzip", "-mx=" + std::to_string(level), "-bd", "-bso0", "-bsp0"};
  if (level != 0) args.push_back("-mm=Deflate64");
  args.push_back(zip);
  args.insert(args.end(), folders.begin(), folders.end());
  return args;
}

void WholeProcess(const zelvar::demo::RDemoClient& client, const fs::path& work, int runs) {
  const std::string oursZip = (work / "whole-ours.zip").string(), cliZip = (work / "whole-7z.zip").string();
  const std::vector<std::string> folders = {(client.ClientDir / "mods").string(),
                                            (client.ClientDir / "res_mods").string()};
  for (const std::uint32_t level : {1u, 0u}) {
    std::vector<std::string> zelvar = zelvar::bench::OfflineZelvar(client.ClientDir.string());
    zelvar.insert(zelvar.end(), {"--backup-internal-mods", "--backup-compress-ratio=" + std::to_string(level),
                                 "--backup-file-name=" + oursZip});
    const std::vector<std::string> sevenZip = SevenZipCommand(cliZip, level, folders);
    auto ours = [&] {
      fs::remove(oursZip);
      const double seconds = zelvar::bench::RunOrDie(zelvar).Seconds;
      TestArchive(oursZip);
      return seconds;
    };
    auto cli = [&] {
      fs::remove(cliZip);
      const auto start = Clock::now();
      zelvar::bench::RunOrDie(sevenZip);
      sync();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      TestArchive(cliZip);
      return seconds;
    };
    const double ratio = zelvar::bench::InterleavedPairs(
                             "zelvar backup level " + std::to_string(level) + " vs 7z + sync", runs, cli, ours)
                             .Median;
    zelvar::bench::PrintGoal("zelvar backup level " + std::to_string(level) + " vs 7z + sync", ratio,
                             level == 0 ? 1.05 : 1.0);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string workDir, small;
  std::int64_t megabytes = 1024;
  int runs = 5;
  zelvar::tools::TToolOptions line("bench_backup", "usage: bench_backup [WORK_DIR [MEGABYTES [RUNS [small]]]]\n");
  line.Word("work folder", workDir, false)
      .CountWord("megabytes", megabytes, 1)
      .CountWord("runs", runs, 1)
      .Word("tree", small, false, {"small"});
  if (!line.Parse(argc, argv)) return line.ExitCode();
  const fs::path work = workDir.empty() ? fs::temp_directory_path() / "zelvar-bench-backup" : fs::path(workDir);
  if (!zelvar::bench::ClaimWorkFolderFor("bench_backup", work)) return 2;
  // The tree is a demo client's mods folder, so that the whole program can back it up.
  zelvar::demo::RDemoClientOptions demo;
  demo.Target = work / "client";
  const zelvar::demo::RDemoClient client = zelvar::demo::MakeDemoClient(demo);
  const fs::path tree = client.ClientDir;
  const bool smallOnly = small == "small";
  const std::uint64_t bytes = MakeTree(tree, static_cast<std::uint64_t>(megabytes) << 20, smallOnly);
  sync();

  zelvar::TBackupItemList list({});
  if (const std::string problem = zelvar::AddFolderTree((tree / "mods").string() + "/", "WorldOfTanks/mods/", list);
      !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  const std::vector<zelvar::RArchiveItem> items = list.Items();
  std::printf("tree: %zu files, %.1f MB\n", items.size(), bytes / 1e6);

  for (const std::uint32_t level : {1u, 0u}) {
    std::vector<double> oursWall, cliWall, oursCpu, cliCpu;
    std::uintmax_t oursSize = 0, cliSize = 0;
    for (int run = 0; run < runs; ++run) {
      const std::string oursZip = (work / "ours.zip").string(), cliZip = (work / "cli.zip").string();
      fs::remove(oursZip);
      fs::remove(cliZip);
      // Alternate who goes first, so neither always meets a warmer cache.
      RTiming ours, cli;
      if (run % 2 == 0)
        ours = RunOurs(items, oursZip, level), cli = RunCli(tree, cliZip, level);
      else
        cli = RunCli(tree, cliZip, level), ours = RunOurs(items, oursZip, level);
      oursWall.push_back(ours.Wall), cliWall.push_back(cli.Wall);
      oursCpu.push_back(ours.Cpu), cliCpu.push_back(cli.Cpu);
      oursSize = fs::file_size(oursZip), cliSize = fs::file_size(cliZip);
      TestArchive(oursZip);
      TestArchive(cliZip);
    }
    const double wallRatio = Median(oursWall) / Median(cliWall);
    std::printf(
        "level %u: ours %.3f s (cpu %.2f s, %.1f MB), 7z %.3f s (cpu %.2f s, %.1f MB), ratio %.3f (goal <= 1.05), cpu "
        "ratio %.3f\n",
        level, Median(oursWall), Median(oursCpu), oursSize / 1e6, Median(cliWall), Median(cliCpu), cliSize / 1e6,
        wallRatio, Median(oursCpu) / Median(cliCpu));
  }
  WholeProcess(client, work, runs);
  zelvar::bench::RemoveWorkFolder(work);
  return 0;
}
