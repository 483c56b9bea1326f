// The console run as a script starts it on the demo client: no server, no download, no
// statistics, no progress line; its JSON report read back.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/ConsoleRun.h"
#include "platform/FsPath.h"
#include "tests/support/DemoClientRun.h"

namespace zelvar::test {

class TOfflineConsoleRun : public TDemoClientRun {
 protected:
  // The run's exit code, with args and the client's path after the offline options.
  int Console(std::vector<std::string> args) {
    for (const char* quiet :
         {"--not-connect-server", "--not-download-extendedlist", "--not-send-stats", "--no-progress"})
      args.emplace_back(quiet);
    args.push_back("--wot-path=" + Utf8Path(client.ClientDir));
    return RunConsole(args, context).ExitCode;
  }

  // The report a run wrote to report.json of the temporary folder.
  nlohmann::json Report() const {
    std::ifstream in(t.Path("report.json"));
    return nlohmann::json::parse(in);
  }
};

}  // namespace zelvar::test
