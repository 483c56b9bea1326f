// What the benchmarks on a generated demo client share: their options (--dir, --files,
// --runs, --keep) and the client, made in a new folder of their own and removed after.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/demo_client/DemoClient.h"
#include "tools/support/ToolOptions.h"

namespace zelvar::bench {

struct RDemoBenchOptions {
  std::string Dir;  // a new folder for the client; empty: one in the temp folder
  std::int64_t Files = 0;
  int Runs = 5;
  bool Keep = false;
};

// Declares --dir, --files, --runs (at least 1) and --keep; the defaults are options' values.
tools::TToolOptions& DemoBenchOptions(tools::TToolOptions& line, RDemoBenchOptions& options);

// Makes the client of demo with options' files in options' folder (else a new one named
// after the bench) and says what it made; nothing after an error on stderr.
std::optional<demo::RDemoClient> MakeBenchClient(const std::string& bench, const RDemoBenchOptions& options,
                                                 demo::RDemoClientOptions demo = {});

// The client's prefix removed, unless --keep asked for it to stay.
void RemoveBenchClient(const demo::RDemoClient& made, const RDemoBenchOptions& options);

}  // namespace zelvar::bench
