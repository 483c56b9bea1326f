// zelvar-demo-client <target-dir> [--files N] [--res-files N] [--user NAME] [--lesta]
#include "tools/demo_client/DemoClient.h"

#include "client/PathText.h"
#include "platform/FsPath.h"

#include <charconv>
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

bool ReadCount(std::string_view text, std::int64_t& count) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

int main(int argc, char** argv) {
  zelvar::demo::RDemoClientOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if ((arg == "--files" || arg == "--res-files") && hasValue) {
      std::int64_t& count = arg == "--files" ? options.BulkFiles : options.ResFiles;
      if (!ReadCount(argv[++i], count)) {
        std::fprintf(stderr, "zelvar-demo-client: %s needs a whole number, not \"%s\"\n", argv[i - 1], argv[i]);
        return 2;
      }
    } else if (arg == "--user" && hasValue) {
      options.User = argv[++i];
      if (!IsPlainName(options.User)) {
        std::fprintf(stderr, "zelvar-demo-client: the user name must be a plain name\n");
        return 2;
      }
    } else if (arg == "--lesta") {
      options.Lesta = true;
    } else if (!arg.starts_with("--") && options.Target.empty()) {
      options.Target = zelvar::FsPath(arg);
    } else {
      std::fprintf(stderr, "zelvar-demo-client: unexpected argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (options.Target.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const zelvar::demo::RDemoClient made = zelvar::demo::MakeDemoClient(options);
    std::printf("%s\n", zelvar::Utf8Path(made.ClientDir).c_str());
    std::fprintf(stderr, "zelvar-demo-client: %lld files, client %s, prefix %s\n",
                 static_cast<long long>(made.FilesWritten), made.Version.c_str(),
                 zelvar::Utf8Path(made.Prefix).c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelvar-demo-client: %s\n", error.what());
    return 1;
  }
}
