// The console run's JSON report: the scan, the update server's answer, and what the
// backup and the deletion did (or, in a dry run, would do).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cleanup/CleanupOperation.h"
#include "cleanup/ModActions.h"
#include "client/WOTInfo.h"
#include "console/ReportTarget.h"
#include "integrity/WOTUpdate.h"
#include "scanner/ModInventory.h"
#include "scanner/ScanResult.h"

namespace zelvar {

struct RConsoleReport {
  int Result = 2;
  bool DryRun = false;
  bool BackupAsked = false;
  std::string BackupFileName;                   // the archive written, else the one asked for
  const RCleanupResult* Cleanup = nullptr;      // none when neither backup nor deletion ran
  std::vector<std::string> Unanswered;          // questions no terminal could answer
  const RModInventory* ModInventory = nullptr;  // with --list-mods
  const RModActionResult* ModAction = nullptr;  // with a mods action
  EModAction ModActionKind = EModAction::Disable;
  const RWOTUpdate* Server = nullptr;  // the server's answer; none: not asked
};

// The whole report as one document; without file lists an outline that WriteConsoleReport
// fills from mods as it writes.
nlohmann::json MakeConsoleReport(const RConsoleReport& run, const RWOTInfo& client, const RMods& mods,
                                 bool withFileLists = true);

// Writes the way the target was judged (ReportTarget.h): standard output, into a device or
// pipe, or a file made or replaced whole or not at all. Gives the reason of a failure (a
// refused target's refusal), empty on success. The file lists go out as they are written:
// a scan of a million files never holds its report in memory. Our own reasons are told in
// language.
std::string WriteConsoleReport(const RReportTarget& target, const RConsoleReport& run, const RWOTInfo& client,
                               const RMods& mods, unsigned language);

// Another run's report, one small document, written the same way.
std::string WriteJsonReport(const RReportTarget& target, const nlohmann::json& document, unsigned language);

}  // namespace zelvar
