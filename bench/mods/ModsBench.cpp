// What the mods inventory adds to a scan: the whole zelvar process with --report, and with
// --list-mods --report, on a demo client whose mods/<version>/ holds --packages real .wotmod
// packages (stored ZIPs with a meta.xml and res/ files, made by Python's zipfile) besides
// --files bulk files elsewhere in the client; medians of interleaved pairs.
// Build without sanitizers (scripts/build.sh release) before reading the numbers.
#include "bench/support/DemoBench.h"
#include "bench/support/WholeProcess.h"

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

struct ROptions : zelvar::bench::RDemoBenchOptions {
  std::int64_t Packages = 500;
};

}  // namespace

int main(int argc, char** argv) {
  ROptions options;
  options.Files = 20000;
  options.Runs = 7;
  zelvar::tools::TToolOptions line(
      "zelvar-bench-mods", "usage: zelvar-bench-mods [--dir NEW_DIR] [--packages N] [--files N] [--runs K] [--keep]\n");
  zelvar::bench::DemoBenchOptions(line, options).Count("--packages", options.Packages);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  const std::optional<zelvar::demo::RDemoClient> client = zelvar::bench::MakeBenchClient("zelvar-bench-mods", options);
  if (!client) return 1;
  const zelvar::demo::RDemoClient& made = *client;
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
  zelvar::bench::RemoveBenchClient(made, options);
  return 0;
}
