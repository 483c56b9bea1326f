// Where --report may write. The report never takes the place of the run's own archive, of a
// file of the client's world (its folder and its cache folder), of a device, nor of a file
// that is not a report Zelvar wrote (unless --report-overwrite says so). What is no regular
// file (a device, a pipe, a terminal) is written into, never replaced.
#pragma once

#include <string>
#include <vector>

#include "client/WOTInfo.h"

namespace zelvar {

enum class ReportWay {
  Refused,
  StandardOutput,  // "-"
  InPlace,         // a device, a pipe or a terminal: written into
  Create,          // nothing there yet: a new file, which never replaces one that appears meanwhile
  Replace,         // an earlier report (or, confirmed, a foreign file): replaced whole or not at all
};

struct RReportTarget {
  ReportWay Way = ReportWay::Refused;
  std::string Path;     // the file written: a link's target when the name is a link
  std::string Refusal;  // why not, in the context's language
};

struct RReportContext {
  const RWOTInfo* Client = nullptr;   // none before a client is known
  std::vector<std::string> Archives;  // the archive this run writes or reads
  bool OverwriteConfirmed = false;    // --report-overwrite: a foreign file may go
  unsigned Language = 0;              // of the refusal: 0 Russian, 1 English
};

RReportTarget JudgeReportTarget(const std::string& target, const RReportContext& context);

// The message of a run that a refused target stopped before it did anything.
std::string ReportRefusedText(const RReportTarget& target, unsigned language);

// A report Zelvar wrote: a JSON document whose top level is an object with the keys of a
// scan report ("result" and "client") or of a restore report ("Restore" and "ClientPath").
bool IsZelvarReport(const std::string& path);

}  // namespace zelvar
