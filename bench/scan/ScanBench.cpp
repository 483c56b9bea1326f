// Scan benchmarks on a generated demo client, each a ratio to a baseline in the same run,
// as medians of interleaved pairs with their spread:
//   speed   the whole zelvar process (console scan with --report, and the text tree alone)
//           against `find <client> <cache> <external> -printf '%s\n'`, and the scan with
//           --report against `fdfind -u -t f` over the same folders (skipped without fd), warm
//           cache
//   deep    the scan with the deep analysis against the same scan without it, in process
//           (the lists come from no server): a res/ of --res-files files, all but
//           --foreign of them on the server's lists, which hold --official entries at least
//   memory  the peak memory of the whole zelvar process, with --report and without,
//           against the bytes of the paths the scan lists; and the heap of a fresh scan result
// Build without sanitizers (CMAKE_BUILD_TYPE=Release) before reading the numbers.
#include "bench/support/DemoBench.h"
#include "bench/support/WholeProcess.h"
#include "client/WOTInfoReader.h"
#include "core/Language.h"
#include "integrity/WOTUpdate.h"
#include "scanner/ModsScaner.h"
#include "tests/support/OfflineSettings.h"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using zelvar::demo::RDemoClient;
using Clock = std::chrono::steady_clock;

struct ROptions : zelvar::bench::RDemoBenchOptions {
  std::string Mode;
  std::int64_t ResFiles = -1;
  std::int64_t Foreign = 300;     // res/ files the server's lists leave out
  std::int64_t Official = 30000;  // entries of the server's lists at least
};

double Seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::int64_t PathBytes(const zelvar::RMods& mods) {
  std::int64_t bytes = 0;
  auto add = [&](const zelvar::RList& list) {
    for (const std::string& path : list.Files) bytes += static_cast<std::int64_t>(path.size());
    for (const std::string& path : list.Folders) bytes += static_cast<std::int64_t>(path.size());
  };
  for (const zelvar::RList* list : {&mods.ModsFolder, &mods.ResModsFolder, &mods.ExternalMods, &mods.CacheFolder,
                                    &mods.UpdatesFiles, &mods.LogFiles, &mods.ScreenshotFiles, &mods.ReplayFiles})
    add(*list);
  for (const zelvar::RXMLRecord& record : mods.ModifiedPathsXML.Records) bytes += record.Path.size();
  for (const std::string& line : mods.ModifiedPathsXML.Lines) bytes += line.size();
  return bytes;
}

std::int64_t FileCount(const zelvar::RMods& mods) {
  std::int64_t count = 0;
  for (const zelvar::RList* list : {&mods.ModsFolder, &mods.ResModsFolder, &mods.ExternalMods, &mods.CacheFolder,
                                    &mods.UpdatesFiles, &mods.LogFiles, &mods.ScreenshotFiles, &mods.ReplayFiles})
    count += list->Files.Total();
  return count;
}

// The server's answer: the lists the deep analysis bench made, never a download.
zelvar::RWOTUpdate gLists;
zelvar::RWOTUpdate OurLists(const zelvar::RWOTInfo&, const zelvar::RLoadEvents&) { return gLists; }

// A scan that fetches nothing; with the deep analysis it compares with our lists.
zelvar::RScanOptions OfflineScan(bool deepAnalysis) {
  zelvar::RSettingsGlobals settings = zelvar::test::OfflineSettings();
  settings.ConnectToGameServer = deepAnalysis;
  return zelvar::ScanOptionsFrom(settings, zelvar::kEnglish);
}

zelvar::RScanOutcome Scan(const zelvar::RWOTInfo& client, bool deepAnalysis) {
  zelvar::RScanInputs inputs;
  inputs.CheckUpdateServer = OurLists;
  return zelvar::ScanClient(client, OfflineScan(deepAnalysis), inputs);
}

// One scan without the deep analysis shown; false when it did not find the demo client's mods.
bool ShowScan(const char* what, const zelvar::RWOTInfo& client) {
  const zelvar::RScanOutcome scan = Scan(client, false);
  std::printf("%s: result %d, %lld files listed\n", what, scan.Code, static_cast<long long>(FileCount(scan.Mods)));
  return scan.Code == zelvar::scFound;
}

// The report's file, beside the client's prefix folder's content but outside the client:
// a regular file of the benchmark's own, never a device.
fs::path ReportFile(const RDemoClient& made) { return made.Prefix / "zelvar-bench-report.json"; }

// The console scan as a user starts it: offline, no progress line, text tree to stdout.
std::vector<std::string> ZelvarScan(const RDemoClient& made, bool report) {
  std::vector<std::string> args = zelvar::bench::OfflineZelvar(made.ClientDir.string());
  if (report) args.push_back("--report=" + ReportFile(made).string());
  return args;
}

// Each run writes a new report, as a first run would: the earlier one is removed untimed.
zelvar::bench::RProcessRun RunFresh(const RDemoClient& made, const std::vector<std::string>& args) {
  fs::remove(ReportFile(made));
  return zelvar::bench::RunOrDie(args);
}

// The folders the scan walks: the client, the cache, the external mods' folder.
std::vector<std::string> ScannedFolders(const RDemoClient& made) {
  return {made.ClientDir.string(), made.Preferences.parent_path().string(),
          (made.Prefix / "drive_c/Games/WoT_ExternalMods").string()};
}

std::vector<std::string> FindCommand(const RDemoClient& made) {
  std::vector<std::string> args = {"find"};
  for (const std::string& folder : ScannedFolders(made)) args.push_back(folder);
  args.insert(args.end(), {"-printf", "%s\n"});
  return args;
}

// fd lists every file, hidden and ignored ones included, on all cores, reading no sizes.
std::vector<std::string> FdCommand(const RDemoClient& made) {
  std::vector<std::string> args = {"fdfind", "-u", "-t", "f", "."};
  for (const std::string& folder : ScannedFolders(made)) args.push_back(folder);
  return args;
}

bool HasProgram(const std::string& name) {
  return zelvar::bench::RunProcess({"sh", "-c", "command -v " + name + " >/dev/null"}).ExitCode == 0;
}

double Timed(const RDemoClient& made, const std::vector<std::string>& args) { return RunFresh(made, args).Seconds; }

int Speed(const RDemoClient& made, const ROptions& options) {
  const zelvar::RWOTInfo client = zelvar::GetWOTInfo(made.ClientDir.string());
  if (!ShowScan("scan", client)) return 1;
  const auto find = FindCommand(made), withReport = ZelvarScan(made, true), text = ZelvarScan(made, false);
  using zelvar::bench::InterleavedPairs;
  const double report = InterleavedPairs(
                            "zelvar --report vs find", options.Runs, [&] { return Timed(made, find); },
                            [&] { return Timed(made, withReport); })
                            .Median;
  const double plain = InterleavedPairs(
                           "zelvar text tree vs find", options.Runs, [&] { return Timed(made, find); },
                           [&] { return Timed(made, text); })
                           .Median;
  const double overText = InterleavedPairs(
                              "zelvar --report vs text tree", options.Runs, [&] { return Timed(made, text); },
                              [&] { return Timed(made, withReport); })
                              .Median;
  zelvar::bench::PrintGoal("--report vs find", report, options.Files <= 10000 ? 1.3 : 1.0);
  zelvar::bench::PrintGoal("text tree vs find", plain, 1.0);
  zelvar::bench::PrintGoal("--report vs text tree", overText, 1.1);
  if (!HasProgram("fdfind")) {
    std::printf("zelvar --report vs fdfind: skipped, fdfind is not installed (Debian package fd-find)\n");
    return 0;
  }
  const auto fd = FdCommand(made);
  const double textOverFd = InterleavedPairs(
                                "zelvar text tree vs fdfind -u -t f", options.Runs, [&] { return Timed(made, fd); },
                                [&] { return Timed(made, text); })
                                .Median;
  const double overFd = InterleavedPairs(
                            "zelvar --report vs fdfind -u -t f", options.Runs, [&] { return Timed(made, fd); },
                            [&] { return Timed(made, withReport); })
                            .Median;
  zelvar::bench::PrintGoal("text tree vs fdfind", textOverFd, 0.9);
  zelvar::bench::PrintGoal("--report vs fdfind", overFd, 0.9);
  return 0;
}

// The server's lists name the files below res/, as the client's torrents would, over the
// four groups, all but every n-th so that `foreign` of them are left out; and further files
// of the client up to the given count. Gives the number left out.
std::int64_t OfficialFilesOf(const RDemoClient& made, std::int64_t count, std::int64_t foreign,
                             zelvar::RWOTUpdate& update) {
  update = zelvar::RWOTUpdate{};
  const std::size_t prefix = made.ClientDir.string().size() + 1;
  std::vector<std::string> res;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(made.ClientDir / "res"))
    if (entry.is_regular_file()) res.push_back(entry.path().string().substr(prefix));
  std::sort(res.begin(), res.end());
  const std::int64_t every =
      foreign > 0 ? std::max<std::int64_t>(1, static_cast<std::int64_t>(res.size()) / foreign) : 0;
  zelvar::RListInfo* groups[] = {&update.Client, &update.Locale, &update.SDContent, &update.HDContent};
  std::int64_t left = 0, listed = 0;
  for (std::size_t i = 0; i < res.size(); ++i) {
    // The packages stay listed: lists without the client's own packages are not used at all.
    if (every > 0 && left < foreign && static_cast<std::int64_t>(i) % every == every / 2 &&
        !res[i].starts_with("res/packages/")) {
      ++left;
      continue;
    }
    // Most of the client in its own group, as the real lists have it.
    groups[i % 8 < 5 ? 0 : i % 8 - 4]->Files.push_back({res[i], 1});
    ++listed;
  }
  char name[64];
  for (std::int64_t i = listed; i < count; ++i) {
    std::snprintf(name, sizeof name, "res/packages/vehicles_extra_%07lld.pkg", static_cast<long long>(i));
    update.Client.Files.push_back({name, 1});
  }
  update.Client.Version = "1.26.1.546";
  update.Error = false;
  return left;
}

int Deep(const RDemoClient& made, const ROptions& options) {
  const zelvar::RWOTInfo client = zelvar::GetWOTInfo(made.ClientDir.string());
  // The scanner's server check answers with our lists, of the client's version.
  const std::int64_t foreign = OfficialFilesOf(made, options.Official, options.Foreign, gLists);
  gLists.ServerVersionXML = "<version>" + client.VersionRaw + "</version>";
  const zelvar::RWOTUpdate& lists = gLists;
  std::printf("official entries: %zu (client %zu), res/ files left off the lists: %lld\n",
              lists.Client.Files.size() + lists.Locale.Files.size() + lists.SDContent.Files.size() +
                  lists.HDContent.Files.size(),
              lists.Client.Files.size(), static_cast<long long>(foreign));
  if (!ShowScan("scan without deep analysis", client)) return 1;
  {
    const zelvar::RScanOutcome scan = Scan(client, true);
    if (scan.Code != zelvar::scFound) return 1;
    std::int64_t foundForeign = 0;
    for (const std::string& path : scan.Mods.ExternalMods.Files)
      foundForeign += path.rfind(made.ClientDir.string() + "/res/", 0) == 0;
    std::printf("scan with deep analysis: %lld of the %lld left-off res/ files found\n",
                static_cast<long long>(foundForeign), static_cast<long long>(foreign));
    if (foundForeign != foreign) return 1;
  }
  auto timedScan = [&](bool deep) { return Seconds([&] { Scan(client, deep); }); };
  const double ratio =
      zelvar::bench::InterleavedPairs(
          "deep analysis vs none", options.Runs, [&] { return timedScan(false); }, [&] { return timedScan(true); })
          .Median;
  zelvar::bench::PrintGoal("deep analysis vs none", ratio, 1.2);
  // What the deep analysis itself costs against a find of the folders it walks: with a
  // full res/ the scan without it walks far fewer files, so the ratio above grows with res/.
  std::vector<std::string> find = {"find"};
  for (const char* folder : {"res", "win32", "win64"})
    if (fs::is_directory(made.ClientDir / folder)) find.push_back((made.ClientDir / folder).string());
  find.insert(find.end(), {"-printf", "%s\n"});
  const double own =
      zelvar::bench::InterleavedPairs(
          "deep analysis's own time vs find of res, win32, win64", options.Runs,
          [&] { return zelvar::bench::RunOrDie(find).Seconds; }, [&] { return timedScan(true) - timedScan(false); })
          .Median;
  zelvar::bench::PrintGoal("deep analysis's own time vs find", own, 1.0);
  return 0;
}

std::int64_t StatusValue(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key)) * 1024;
  return -1;
}

std::int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

int Memory(const RDemoClient& made, const ROptions& options) {
  const zelvar::RWOTInfo client = zelvar::GetWOTInfo(made.ClientDir.string());

  const std::int64_t heapBefore = HeapInUse();
  auto scan = std::make_unique<zelvar::RScanOutcome>();
  const std::int64_t freshHeap = HeapInUse() - heapBefore;
  std::printf("fresh scan result: %lld bytes of heap; goal <= 5 MB: %s\n", static_cast<long long>(freshHeap),
              freshHeap <= 5 * 1024 * 1024 ? "met" : "missed");

  malloc_trim(0);
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // peak RSS starts again from now
  const std::int64_t rssBefore = StatusValue("VmRSS:");
  *scan = zelvar::ScanClient(client, OfflineScan(false));
  const int result = scan->Code;
  const std::int64_t peak = StatusValue("VmHWM:") - rssBefore;
  const std::int64_t paths = PathBytes(scan->Mods);
  const double ratio = static_cast<double>(peak) / static_cast<double>(paths);
  std::printf("scan result %d, %lld files listed, path bytes %lld, peak memory growth %lld bytes, ratio %.3f\n", result,
              static_cast<long long>(FileCount(scan->Mods)), static_cast<long long>(paths),
              static_cast<long long>(peak), ratio);
  std::printf("goal <= 3.0: %s\n", ratio <= 3.0 ? "met" : "missed");
  if (result != zelvar::scFound) return 1;

  // The whole process as a user runs it: its peak resident memory, program and all.
  auto peakOf = [&](bool report) {
    std::vector<double> peaks;
    for (int run = 0; run < options.Runs; ++run)
      peaks.push_back(static_cast<double>(RunFresh(made, ZelvarScan(made, report)).PeakBytes));
    return zelvar::bench::SpreadOf(peaks).Median;
  };
  const double textPeak = peakOf(false), reportPeak = peakOf(true);
  const double textRatio = textPeak / static_cast<double>(paths), reportRatio = reportPeak / static_cast<double>(paths);
  std::printf(
      "zelvar process peak: text tree %.1f MiB (%.3f of the path bytes), --report %.1f MiB (%.3f), "
      "report over text %.3f\n",
      textPeak / 1048576, textRatio, reportPeak / 1048576, reportRatio, reportPeak / textPeak);
  zelvar::bench::PrintGoal("process peak with --report / path bytes", reportRatio, 0.5);
  zelvar::bench::PrintGoal("process peak with --report / text tree", reportPeak / textPeak, 1.1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ROptions options;
  options.Files = -1;
  zelvar::tools::TToolOptions line("zelvar-bench-scan",
                                   "usage: zelvar-bench-scan speed|deep|memory [--dir NEW_DIR] [--files N] "
                                   "[--res-files N] [--foreign N] [--official N] [--runs K] [--keep]\n");
  zelvar::bench::DemoBenchOptions(line, options)
      .Word("mode", options.Mode, true, {"speed", "deep", "memory"})
      .Count("--res-files", options.ResFiles)
      .Count("--foreign", options.Foreign)
      .Count("--official", options.Official);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  if (options.Files < 0) options.Files = options.Mode == "memory" ? 1000000 : 200000;

  zelvar::demo::RDemoClientOptions demo;
  // The deep analysis has a full res/ to compare; the other modes the demo client's own.
  demo.ResFiles = options.ResFiles >= 0 ? options.ResFiles : options.Mode == "deep" ? 100000 : 0;
  const std::optional<RDemoClient> made = zelvar::bench::MakeBenchClient("zelvar-bench-scan", options, demo);
  if (!made) return 1;

  int rc = 0;
  if (options.Mode == "speed")
    rc = Speed(*made, options);
  else if (options.Mode == "deep")
    rc = Deep(*made, options);
  else
    rc = Memory(*made, options);
  zelvar::bench::RemoveBenchClient(*made, options);
  return rc;
}
