// What the mods inventory adds to a scan: the whole zelvar process with --report, and with
// --list-mods --report, on a demo client whose mods/<version>/ holds --packages real .wotmod
// packages (stored ZIPs with a meta.xml and res/ files, made by Python's zipfile) besides
// --files bulk files elsewhere in the client; medians of interleaved pairs.
// Build without sanitizers (scripts/build.sh release) before reading the numbers.
#include "bench/support/WholeProcess.h"
#include "tools/demo_client/DemoClient.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Packages in the styles authors use: tabs or spaces, declared encodings, Cyrillic names,
// some with a subfolder, a few without meta.xml; each with a score of res/ files.
constexpr const char* kMakePackages = R"(
import os, sys, zipfile
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
for i in range(count):
    sub = 'author%d' % (i % 7) if i % 5 == 0 else ''
    os.makedirs(os.path.join(folder, sub), exist_ok=True)
    name = os.path.join(folder, sub, 'com.author%d.mod%04d_1.%d.wotmod' % (i % 40, i, i % 9))
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_STORED) as z:
        if i % 50 != 49:
            if i % 2:
                meta = ('<root>\n\t<id>com.author%d.mod%04d</id>\n\t<version>1.%d.0</version>\n'
                        '\t<name>Mod %d</name>\n\t<description>Does thing %d.</description>\n</root>\n'
                        % (i % 40, i, i % 9, i, i)).encode()
            else:
                meta = ('<?xml version="1.0" encoding="windows-1251"?>\r\n<root>\r\n  <id>ru.author%d.mod%04d</id>\r\n'
                        '  <version>1.%d</version>\r\n  <name>\u041c\u043e\u0434 %d</name>\r\n</root>\r\n'
                        % (i % 40, i, i % 9, i)).encode('cp1251')
            z.writestr('meta.xml', meta)
        for j in range(20):
            z.writestr('res/scripts/client/gui/mods/mod%04d/part%02d.pyc' % (i, j), os.urandom(512 + 97 * j))
)";

struct ROptions {
  fs::path Dir;
  std::int64_t Packages = 500;
  std::int64_t Files = 20000;
  int Runs = 7;
  bool Keep = false;
};

bool ParseOptions(int argc, char** argv, ROptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--dir" && hasValue)
      options.Dir = argv[++i];
    else if (arg == "--packages" && hasValue)
      options.Packages = std::atoll(argv[++i]);
    else if (arg == "--files" && hasValue)
      options.Files = std::atoll(argv[++i]);
    else if (arg == "--runs" && hasValue)
      options.Runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--keep")
      options.Keep = true;
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ROptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: zelvar-bench-mods [--dir NEW_DIR] [--packages N] [--files N] [--runs K] [--keep]\n");
    return 2;
  }
  if (options.Dir.empty()) options.Dir = fs::temp_directory_path() / ("zelvar-bench-mods-" + std::to_string(getpid()));

  zelvar::demo::RDemoClientOptions demo;
  demo.Target = options.Dir;
  demo.BulkFiles = options.Files;
  zelvar::demo::RDemoClient made;
  try {
    made = zelvar::demo::MakeDemoClient(demo);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelvar-bench-mods: %s\n", error.what());
    return 1;
  }
  // The demo client's own .wotmod files are no ZIPs: real packages take their place.
  const fs::path mods = made.ClientDir / "mods" / made.Version;
  fs::remove_all(mods);
  zelvar::bench::RunOrDie({"python3", "-c", kMakePackages, mods.string(), std::to_string(options.Packages)});
  std::printf("demo client: %lld bulk files, %lld packages in %s\n", static_cast<long long>(options.Files),
              static_cast<long long>(options.Packages), mods.c_str());

  const fs::path report = made.Prefix / "zelvar-bench-report.json";
  std::vector<std::string> scan = zelvar::bench::OfflineZelvar(made.ClientDir.string());
  scan.push_back("--report=" + report.string());
  std::vector<std::string> listed = scan;
  listed.push_back("--list-mods");
  auto timed = [&](const std::vector<std::string>& args) {
    fs::remove(report);
    return zelvar::bench::RunOrDie(args).Seconds;
  };
  const double ratio = zelvar::bench::InterleavedPairs(
                           "zelvar --list-mods --report vs --report", options.Runs, [&] { return timed(scan); },
                           [&] { return timed(listed); })
                           .Median;
  zelvar::bench::PrintGoal("--list-mods --report vs --report", ratio, 1.1);
  if (!options.Keep) fs::remove_all(made.Prefix);
  return 0;
}
