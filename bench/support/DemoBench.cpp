/*
 * Registers the options the demo benchmarks share, then builds the client they measure and later
 * deletes it. The options must be parsed before MakeBenchClient reads them, and the same ones go
 * to RemoveBenchClient, where Keep decides whether the folder stays.
 */
#include "bench/support/DemoBench.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace zelvar::bench {

tools::TToolOptions& DemoBenchOptions(tools::TToolOptions& line, RDemoBenchOptions& options) {
  return line.Text("--dir", options.Dir)
      .Count("--files", options.Files)
      .Count("--runs", options.Runs, 1)
      .Flag("--keep", options.Keep);
}

std::optional<demo::RDemoClient> MakeBenchClient(const std::string& bench, const RDemoBenchOptions& options,
                                                 demo::RDemoClientOptions demo) {
  namespace fs = std::filesystem;
  // Target and BulkFiles of the caller's demo are overwritten; its other fields, such as ResFiles,
  // pass through. The process id keeps two concurrent runs in separate folders.
  demo.Target = options.Dir.empty() ? fs::temp_directory_path() / (bench + "-" + std::to_string(getpid()))
                                    : fs::path(options.Dir);
  demo.BulkFiles = options.Files;
  try {
    const auto start = std::chrono::steady_clock::now();
    demo::RDemoClient made = demo::MakeDemoClient(demo);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("demo client: %lld files in %s (%.1f s)\n", static_cast<long long>(made.FilesWritten),
                made.Prefix.c_str(), seconds);
    return made;
  } catch (const std::exception& error) {
    // A failed build ends here as nullopt, so the caller picks its own exit code.
    std::fprintf(stderr, "%s: %s\n", bench.c_str(), error.what());
    return std::nullopt;
  }
}

void RemoveBenchClient(const demo::RDemoClient& made, const RDemoBenchOptions& options) {
  if (!options.Keep) std::filesystem::remove_all(made.Prefix);
}

}  // namespace zelvar::bench
