// Generates a demo game client inside a small Wine prefix: a modern client folder with
// mods, a modified paths.xml, logs, replays, screenshots, launcher updates and a per-user
// cache, for trying the program out and for benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zelvar::demo {

struct RDemoClientOptions {
  std::filesystem::path Target;  // the prefix folder; must not exist or be empty
  std::int64_t BulkFiles = 0;    // extra mod and cache files spread over the categories
  std::int64_t ResFiles = 0;     // extra game files below res/ (the client's own files)
  std::string User = "demo";     // the Windows user inside the prefix
  bool Lesta = false;            // Lesta's client ("Мир танков") instead of Wargaming's
};

// What was made, as native paths.
struct RDemoClient {
  std::filesystem::path Prefix;
  std::filesystem::path ClientDir;    // drive_c/Games/World_of_Tanks
  std::filesystem::path Preferences;  // the per-user preferences.xml
  std::string Version;                // "1.26.1.0"
  std::int64_t FilesWritten = 0;
};

// Throws std::runtime_error (or std::filesystem::filesystem_error) with a readable text
// when the target is not empty or a file cannot be made; a target that held something is
// never touched.
RDemoClient MakeDemoClient(const RDemoClientOptions& options);

}  // namespace zelvar::demo
