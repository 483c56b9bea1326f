// zelvar-demo-client <target-dir> [--files N] [--res-files N] [--user NAME] [--lesta]
#include "tools/demo_client/DemoClient.h"

#include "client/PathText.h"
#include "platform/FsPath.h"
#include "tools/support/ToolOptions.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: zelvar-demo-client <target-dir> [--files N] [--res-files N] [--user NAME] [--lesta]\n"
    "  Makes a Wine prefix in <target-dir> (new or empty) holding a World of Tanks demo client\n"
    "  at drive_c/Games/World_of_Tanks with mods, logs, replays, screenshots, updates, a\n"
    "  modified paths.xml and a per-user cache.\n"
    "  --files N      N more mod and cache files, for benchmarks\n"
    "  --res-files N  N more game files below res/\n"
    "  --user NAME    the Windows user of the prefix (default demo)\n"
    "  --lesta        Lesta's client with Lesta Game Center instead of Wargaming's\n";

// A name that passes stays one path component: "a/b", "C:x", ".." and the empty name are refused,
// while "a..b" passes because dots are compared only as the whole name.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

int main(int argc, char** argv) {
  zelvar::demo::RDemoClientOptions options;
  std::string target;
  zelvar::tools::TToolOptions line("zelvar-demo-client", kUsage);
  // The parser is handed the option fields themselves, so their initial values in
  // RDemoClientOptions are the defaults.
  line.Word("target folder", target, true)
      .Count("--files", options.BulkFiles)
      .Count("--res-files", options.ResFiles)
      .Text("--user", options.User)
      .Flag("--lesta", options.Lesta);
  // A false result ends the run with the exit code the parser holds, before anything is made on
  // disk.
  if (!line.Parse(argc, argv)) return line.ExitCode();
  // Checked before MakeDemoClient, so a bad name leaves the target as it was; exit code 2 tells it
  // from a failure while making the client, which gives 1.
  if (!IsPlainName(options.User)) {
    std::fprintf(stderr, "zelvar-demo-client: the user name must be a plain name\n");
    return 2;
  }
  options.Target = zelvar::FsPath(target);
  try {
    const zelvar::demo::RDemoClient made = zelvar::demo::MakeDemoClient(options);
    // The client folder goes alone to stdout, so a script can capture it; the summary goes to
    // stderr.
    std::printf("%s\n", zelvar::Utf8Path(made.ClientDir).c_str());
    std::fprintf(stderr, "zelvar-demo-client: %lld files, client %s, prefix %s\n",
                 static_cast<long long>(made.FilesWritten), made.Version.c_str(),
                 zelvar::Utf8Path(made.Prefix).c_str());
    return 0;
  } catch (const std::exception& error) {
    // A target that is not empty and a file that cannot be made both arrive here as exceptions.
    std::fprintf(stderr, "zelvar-demo-client: %s\n", error.what());
    return 1;
  }
}
