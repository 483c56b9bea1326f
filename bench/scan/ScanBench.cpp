// Scan benchmarks on a generated demo client, each a ratio to a baseline in the same run:
//   speed   the scan against `find <client> <cache> <external> -printf '%s\n'`, warm cache
//   deep    the scan with the deep analysis (--official entries, every file below res/
//           among them) against the same scan without it
//   memory  the peak memory of the scan against the bytes of the paths it holds, and the
//           heap of a fresh scanner
// Build without sanitizers (CMAKE_BUILD_TYPE=Release) before reading the numbers.
#include "client/WOTInfoReader.h"
#include "integrity/WOTUpdate.h"
#include "scanner/ModsScaner.h"
#include "settings/Globals.h"
#include "tools/demo_client/DemoClient.h"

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

struct ROptions {
  std::string Mode;
  fs::path Dir;  // a folder of our own for the generated client
  std::int64_t Files = -1;
  std::int64_t ResFiles = 0;
  std::int64_t Official = 100000;  // entries of the server's lists
  int Runs = 5;
  bool Keep = false;
};

double Seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// find with its output thrown away, started without a shell.
void RunFind(const std::vector<std::string>& folders) {
  std::vector<std::string> args = {"find"};
  args.insert(args.end(), folders.begin(), folders.end());
  args.insert(args.end(), {"-printf", "%s\n"});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("find");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
}

std::int64_t PathBytes(const zelvar::RMods& mods) {
  std::int64_t bytes = 0;
  auto add = [&](const zelvar::RList& list) {
    for (const std::string& path : list.Files.Items) bytes += static_cast<std::int64_t>(path.size());
    for (const std::string& path : list.Folders.Items) bytes += static_cast<std::int64_t>(path.size());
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
    count += list->Files.Count();
  return count;
}

int Scan(const zelvar::RWOTInfo& client) {
  zelvar::TModsScaner scanner;
  return scanner.Scan(client);
}

// One scan shown; false when it did not find the demo client's mods.
bool ShowScan(const char* what, const zelvar::RWOTInfo& client) {
  zelvar::TModsScaner scanner;
  const int result = scanner.Scan(client);
  std::printf("%s: result %d, %lld files listed\n", what, result, static_cast<long long>(FileCount(scanner.Mods)));
  return result == zelvar::scFound;
}

// A scan that neither asks the update server nor fetches the extended list.
void OfflineSettings(bool deepAnalysis) {
  zelvar::RSettingsGlobals& settings = zelvar::Settings();
  settings.ConnectToGameServer = deepAnalysis;
  settings.DownloadExtendedList = false;
  settings.SendStatistics = false;
}

// Alternates baseline and subject after one warm-up run of each; gives the ratio of the
// medians.
double Ratio(const char* name, int runs, const std::function<void()>& baseline, const std::function<void()>& subject) {
  baseline();
  subject();
  std::vector<double> base, measured;
  for (int i = 0; i < runs; ++i) {
    base.push_back(Seconds(baseline));
    measured.push_back(Seconds(subject));
  }
  const double ratio = Median(measured) / Median(base);
  std::printf("%s: baseline %.3f s, scan %.3f s (medians of %d), ratio %.3f\n", name, Median(base), Median(measured),
              runs, ratio);
  return ratio;
}

int Speed(const RDemoClient& made, const ROptions& options) {
  const zelvar::RWOTInfo client = zelvar::GetWOTInfo(made.ClientDir.string());
  OfflineSettings(false);
  const std::vector<std::string> folders = {made.ClientDir.string(), made.Preferences.parent_path().string(),
                                            (made.Prefix / "drive_c/Games/WoT_ExternalMods").string()};
  if (!ShowScan("scan", client)) return 1;
  const double ratio = Ratio("scan vs find", options.Runs, [&] { RunFind(folders); }, [&] { Scan(client); });
  std::printf("goal <= 1.0: %s\n", ratio <= 1.0 ? "met" : "missed");
  return 0;
}

// The server's lists name every file below res/, as the client's torrents would, and
// further files of the client up to the given count.
void OfficialFilesOf(const RDemoClient& made, std::int64_t count, zelvar::RWOTUpdate& update) {
  update = zelvar::RWOTUpdate{};
  const std::size_t prefix = made.ClientDir.string().size() + 1;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(made.ClientDir / "res"))
    if (entry.is_regular_file()) update.Client.Files.push_back({entry.path().string().substr(prefix), 1});
  char name[64];
  for (std::int64_t i = static_cast<std::int64_t>(update.Client.Files.size()); i < count; ++i) {
    std::snprintf(name, sizeof name, "res/packages/vehicles_extra_%07lld.pkg", static_cast<long long>(i));
    update.Client.Files.push_back({name, 1});
  }
  update.Client.Version = "1.26.1.546";
  update.Error = false;
}

int Deep(const RDemoClient& made, const ROptions& options) {
  zelvar::RWOTInfo client = zelvar::GetWOTInfo(made.ClientDir.string());
  client.VersionRaw.clear();  // keeps the driver from asking a server: the lists are ours
  OfficialFilesOf(made, options.Official, zelvar::WOTUpdate());
  std::printf("official entries: %zu\n", zelvar::WOTUpdate().Client.Files.size());
  OfflineSettings(false);
  if (!ShowScan("scan without deep analysis", client)) return 1;
  OfflineSettings(true);
  if (!ShowScan("scan with deep analysis", client)) return 1;
  const double ratio = Ratio(
      "deep analysis vs none", options.Runs,
      [&] {
        OfflineSettings(false);
        Scan(client);
      },
      [&] {
        OfflineSettings(true);
        Scan(client);
      });
  std::printf("goal <= 1.2: %s\n", ratio <= 1.2 ? "met" : "missed");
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

int Memory(const RDemoClient& made, const ROptions&) {
  const zelvar::RWOTInfo client = zelvar::GetWOTInfo(made.ClientDir.string());
  OfflineSettings(false);

  const std::int64_t heapBefore = HeapInUse();
  auto scanner = std::make_unique<zelvar::TModsScaner>();
  const std::int64_t freshHeap = HeapInUse() - heapBefore;
  std::printf("fresh scanner: %lld bytes of heap; goal <= 5 MB: %s\n", static_cast<long long>(freshHeap),
              freshHeap <= 5 * 1024 * 1024 ? "met" : "missed");

  malloc_trim(0);
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // peak RSS starts again from now
  const std::int64_t rssBefore = StatusValue("VmRSS:");
  const int result = scanner->Scan(client);
  const std::int64_t peak = StatusValue("VmHWM:") - rssBefore;
  const std::int64_t paths = PathBytes(scanner->Mods);
  const double ratio = static_cast<double>(peak) / static_cast<double>(paths);
  std::printf("scan result %d, %lld files listed, path bytes %lld, peak memory growth %lld bytes, ratio %.3f\n",
              result, static_cast<long long>(FileCount(scanner->Mods)), static_cast<long long>(paths),
              static_cast<long long>(peak), ratio);
  std::printf("goal <= 3.0: %s\n", ratio <= 3.0 ? "met" : "missed");
  return result == zelvar::scFound ? 0 : 1;
}

bool ParseOptions(int argc, char** argv, ROptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--dir" && hasValue) options.Dir = argv[++i];
    else if (arg == "--files" && hasValue) options.Files = std::atoll(argv[++i]);
    else if (arg == "--res-files" && hasValue) options.ResFiles = std::atoll(argv[++i]);
    else if (arg == "--official" && hasValue) options.Official = std::atoll(argv[++i]);
    else if (arg == "--runs" && hasValue) options.Runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--keep") options.Keep = true;
    else if (options.Mode.empty() && (arg == "speed" || arg == "deep" || arg == "memory")) options.Mode = arg;
    else return false;
  }
  return !options.Mode.empty();
}

}  // namespace

int main(int argc, char** argv) {
  ROptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: zelvar-bench-scan speed|deep|memory [--dir NEW_DIR] [--files N] [--res-files N] "
                 "[--official N] [--runs K] [--keep]\n");
    return 2;
  }
  const bool memory = options.Mode == "memory";
  if (options.Files < 0) options.Files = memory ? 1000000 : 200000;
  if (options.Dir.empty()) options.Dir = fs::temp_directory_path() / ("zelvar-bench-" + options.Mode + "-" +
                                                                       std::to_string(getpid()));

  zelvar::demo::RDemoClientOptions demo;
  demo.Target = options.Dir;
  demo.BulkFiles = options.Files;
  demo.ResFiles = options.ResFiles;
  RDemoClient made;
  try {
    const double seconds = Seconds([&] { made = zelvar::demo::MakeDemoClient(demo); });
    std::printf("demo client: %lld files in %s (%.1f s)\n", static_cast<long long>(made.FilesWritten),
                made.Prefix.c_str(), seconds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelvar-bench-scan: %s\n", error.what());
    return 1;
  }

  int rc = 0;
  if (options.Mode == "speed") rc = Speed(made, options);
  else if (options.Mode == "deep") rc = Deep(made, options);
  else rc = Memory(made, options);

  if (!options.Keep) fs::remove_all(made.Prefix);
  return rc;
}
