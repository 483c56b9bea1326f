/*
 * Builds the console run's JSON document and writes it where the judged target allows.
 * MakeConsoleReport starts from the scan report and adds sections according to which pointers and
 * flags of the run are set. WriteConsoleReport makes that document without file lists and streams
 * the lists from the scan's data, while WriteJsonReport sends a finished text in one piece. Both
 * pass a producer to WriteReportPieces, which picks the destination and turns the outcome into an
 * error text, empty on success.
 */
#include "console/ConsoleReport.h"

#include "console/ModActionReport.h"
#include "console/ModsListing.h"
#include "console/StandardOutput.h"
#include "integrity/WOTUpdate.h"
#include "platform/AtomicFile.h"
#include "scanner/ScanReport.h"

#include <iostream>

namespace zelvar {
namespace {

// Gives the number of files, not their names: a group of three files is written as "Files": 3.
nlohmann::json GroupOf(const RListInfo& group) { return {{"Version", group.Version}, {"Files", group.Files.size()}}; }

// A null server is replaced by a default-constructed answer, so the section has the same keys
// whether or not the server was asked.
nlohmann::json UpdateServerReport(const RWOTUpdate* server) {
  static const RWOTUpdate kNotAsked;
  const RWOTUpdate& u = server != nullptr ? *server : kNotAsked;
  return {{"Error", u.Error},
          {"Client", GroupOf(u.Client)},
          {"Locale", GroupOf(u.Locale)},
          {"SDContent", GroupOf(u.SDContent)},
          {"HDContent", GroupOf(u.HDContent)},
          {"Repository", u.Repository},
          {"Localization", u.Localization},
          {"ServerVersionXML", !u.ServerVersionXML.empty()},
          {"ServerPathsXML", !u.ServerPathsXML.empty()},
          {"ListsMatchClient", u.ListsMatchClient},
          {"ListsMismatch", u.ListsMismatch},
          {"PathsXmlMismatch", u.PathsXmlMismatch},
          {"Failures", u.Failures}};
}

// Starts from an explicit array because a default json value is null; no issues must come out as
// [] and not as null.
nlohmann::json IssuesJson(const std::vector<RRemovalIssue>& issues) {
  nlohmann::json list = nlohmann::json::array();
  for (const RRemovalIssue& issue : issues) list.push_back({{"Path", issue.Path}, {"Reason", issue.Reason}});
  return list;
}

}  // namespace

// Sections for things that did not happen are left out, not written as null, so a reader of the
// report has to test for the key.
nlohmann::json MakeConsoleReport(const RConsoleReport& run, const RWOTInfo& client, const RMods& mods,
                                 bool withFileLists) {
  nlohmann::json report = MakeScanReport(run.Result, client, mods, withFileLists);
  report["DryRun"] = run.DryRun;
  report["UpdateServer"] = UpdateServerReport(run.Server);
  report["UnansweredQuestions"] = run.Unanswered;
  if (run.ModInventory != nullptr) AddModsReport(report, *run.ModInventory);
  if (run.ModAction != nullptr) report["ModAction"] = ModActionReport(*run.ModAction, run.ModActionKind);
  // Backup, Deleted and Summary are drawn from the cleanup result. The scan run passes a pointer
  // even when no cleanup took place, and there BackupAsked and Deleted keep the sections out.
  if (run.Cleanup == nullptr) return report;
  const RCleanupResult& cleanup = *run.Cleanup;
  if (run.BackupAsked) {
    const RBackupResult& b = cleanup.Backup;
    nlohmann::json backup = {{"FileName", run.BackupFileName},
                             {"Ok", b.Ok},
                             {"Entries", b.Entries},
                             {"Message", b.Message},
                             {"Refused", cleanup.TargetRefusal}};
    // The single entries are listed just for a dry run; a real run gives their number under
    // Entries.
    if (run.DryRun) {
      nlohmann::json items = nlohmann::json::array();
      for (const RArchiveItem& item : b.Items)
        items.push_back({{"Source", item.SourcePath}, {"Entry", item.ArchivePath}});
      backup["Items"] = std::move(items);
    }
    report["Backup"] = std::move(backup);
  }
  if (cleanup.Deleted) {
    const RDeleteResult& d = cleanup.Deletion;
    report["Deleted"] = {{"Removed", d.Log.Removed},
                         {"Failed", IssuesJson(d.Log.Failed)},
                         {"Refused", IssuesJson(d.Log.Refused)},
                         {"PathsXmlRepaired", d.PathsXmlRepaired},
                         {"PathsXmlText", d.PathsXmlText},
                         {"Stopped", d.Stopped},
                         {"Error", d.Message}};
    // Repeats the lists above as counts: five removed paths and one failed give Removed 5 and
    // Failed 1.
    report["Summary"] = {{"Removed", d.Log.Removed.size()},
                         {"Failed", d.Log.Failed.size()},
                         {"Refused", d.Log.Refused.size()},
                         {"BytesFreed", cleanup.BytesFreed},
                         {"Archive", cleanup.ArchivePath}};
  }
  return report;
}

// produce hands the report to a sink piece by piece.
template <class Produce>
std::string WriteReportPieces(const RReportTarget& target, const Produce& produce, unsigned language) {
  // Drops what produce returns: for the file ways, success is judged by the RWriteResult alone.
  const auto toFile = [&](const TFileWrite& fileWrite) { produce(fileWrite); };
  RWriteResult written;
  switch (target.Way) {
    case ReportWay::Refused: return target.Refusal;
    case ReportWay::StandardOutput: {
      // The stream converts to false once a write has failed, which tells the producer that this
      // piece was not taken.
      produce([](std::string_view piece) {
        return static_cast<bool>(std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size())));
      });
      // Flushed before the check, because buffered bytes may fail only when they are really
      // written out.
      std::cout.flush();
      const std::optional<std::string> failure = StandardOutputFailure(language);
      return failure ? StandardOutputMessage(*failure, language) : std::string();
    }
    case ReportWay::InPlace: written = WriteInPlace(target.Path, toFile); break;
    // Create and Replace share one writer and differ in this last argument alone.
    case ReportWay::Create: written = WriteFileAtomically(target.Path, toFile, false); break;
    case ReportWay::Replace: written = WriteFileAtomically(target.Path, toFile); break;
  }
  return written.Ok ? std::string() : written.Error;
}

std::string WriteConsoleReport(const RReportTarget& target, const RConsoleReport& run, const RWOTInfo& client,
                               const RMods& mods, unsigned language) {
  // The outline lacks the file lists, so mods must be the same scan data here and in the write
  // below, which takes the lists from it.
  const nlohmann::json outline = MakeConsoleReport(run, client, mods, false);
  // The stream is built inside the lambda because the sink is known only once WriteReportPieces
  // has chosen the way. The newline goes in before Finish, whose result is the producer's result.
  auto write = [&](const TJsonStream::Sink& sink) {
    TJsonStream out(sink);
    WriteScanReport(out, outline, mods);
    out.Raw("\n");
    return out.Finish();
  };
  return WriteReportPieces(target, write, language);
}

std::string WriteJsonReport(const RReportTarget& target, const nlohmann::json& document, unsigned language) {
  // The whole text is held in memory and sent in a single call, which suits a small document but
  // not a scan's file lists.
  const std::string text = ScanReportText(document);
  return WriteReportPieces(
      target, [&](const TJsonStream::Sink& sink) { return sink(text); }, language);
}

}  // namespace zelvar
