// Reading and indexing a large system.reg (default 40,000 keys, 15 MB; a fresh prefix has
// 8,700 keys in 1.7 MB) against `grep -c` finding its key lines, in one run; then the time
// of one value lookup. Prints the times and the ratio to grep (goal: <= 20, a real
// system.reg indexed in a few milliseconds).
//   bench_wine_registry [sections]
#include "platform/FileRead.h"
#include "platform/WineRegistryFile.h"
#include "tools/support/ToolOptions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

static double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Sections shaped like Wine's own: CLSID keys with strings, wrapped hex data and dwords.
static std::string MakeHive(int sections) {
  std::ostringstream out;
  out << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n";
  for (int i = 0; i < sections; ++i) {
    out << "\n[Software\\\\Classes\\\\CLSID\\\\{" << 10000000 + i
        << "-70DE-11D0-BD40-00A0C911CE86}\\\\Instance] 1797903585\n"
        << "#time=1dd91b552800f3e\n"
        << "\"CLSID\"=\"{1B544C20-FD0B-11CE-8C63-00AA0044B51E}\"\n"
        << "\"FriendlyName\"=\"\\x41c\\x438\\x440 " << i << "\"\n"
        << "\"FilterData\"=hex:02,00,00,00,00,00,60,00,02,00,00,00,00,00,00,00,30,70,69,33,\\\n"
        << "  00,00,00,00,00,00,00,00,01,00,00,00,00,00,00,00,00,00,00,00,30,74,79,33,00\n"
        << "\"Merit\"=dword:00600000\n";
  }
  return out.str();
}

int main(int argc, char** argv) {
  int sections = 40000;
  zelvar::tools::TToolOptions line("bench_wine_registry", "usage: bench_wine_registry [SECTIONS]\n");
  line.CountWord("sections", sections, 1);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  const fs::path file = fs::temp_directory_path() / "zelvar-bench-system.reg";
  const std::string text = MakeHive(sections);
  std::ofstream(file, std::ios::binary) << text;

  auto start = Clock::now();
  const std::string command = "grep -c '^\\[' '" + file.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) return 1;
  const double baseline = Seconds(start);

  start = Clock::now();
  zelvar::RFileText read = zelvar::ReadFileCapped(file.string(), 64 * 1024 * 1024);
  const double reading = Seconds(start);
  auto hive = zelvar::TWineHive::Parse(std::move(read.Text));
  const double ours = Seconds(start);
  if (!hive || hive->KeyCount() != static_cast<std::size_t>(sections)) return 1;

  const int lookups = 10000;
  start = Clock::now();
  std::size_t found = 0;
  for (int i = 0; i < lookups; ++i) {
    const std::string key = "software\\classes\\clsid\\{" + std::to_string(10000000 + (i * 7919) % sections) +
                            "-70DE-11D0-BD40-00A0C911CE86}\\INSTANCE";
    found += hive->Value(key, "friendlyname").has_value();
  }
  const double lookup = Seconds(start) / lookups;

  std::printf(
      "keys: %d, bytes: %zu\ngrep -c: %.4f s\nread: %.4f s\nread and index: %.4f s\nratio: %.3f (goal <= 20)\n"
      "one value lookup: %.2f us\n",
      sections, text.size(), baseline, reading, ours, ours / baseline, lookup * 1e6);
  fs::remove(file);
  return found == static_cast<std::size_t>(lookups) ? 0 : 1;
}
