/*
 * Puts the files of a backup archive back into a game client and turns the outcome into messages,
 * an optional JSON report and an exit code. RunConsoleRestore checks the archive, the client, the
 * report target and the running game in that order, and each failed check ends the run before
 * RestoreBackup is called. ChooseClient finds the client to restore into, and RestoreReport shapes
 * the result for the report.
 */
#include "console/ConsoleRestoreRun.h"

#include "cleanup/BackupRestore.h"
#include "cleanup/RestoreTexts.h"
#include "client/GameRunning.h"
#include "client/StartupSearch.h"
#include "client/WOTInfoReader.h"
#include "console/ConsoleOptions.h"
#include "console/ConsoleReport.h"
#include "console/ExitCodes.h"
#include "console/JobWatch.h"
#include "console/ProgressLine.h"
#include "console/ReportTarget.h"
#include "console/TerminalUI.h"
#include "core/Texts.h"
#include "platform/Terminal.h"
#include "platform/WinePrefix.h"

#include <iostream>

namespace zelvar {
namespace {

// The client named on the command line, else the one the backup came from, else the one
// the usual search finds.
RWOTInfo ChooseClient(const std::string& wotPath, const std::string& archive, RRunContext& context) {
  // Returned even when it cannot be read, so a mistyped path ends in the caller's error and not in
  // a restore into some other client.
  if (!wotPath.empty()) return GetWOTInfo(wotPath);
  if (const std::string from = BackupClientPath(context.SevenZipLibrary, archive); !from.empty()) {
    RWOTInfo client = GetWOTInfo(from);
    // The folder recorded in the backup may be gone by now; an unreadable or empty client falls
    // through to the search.
    if (!client.ReadError && !client.ClientPath.empty()) return client;
  }
  // Fills context.Client, which the two ways above leave untouched.
  SearchClientAtStartup(context.Settings, false, context.Client);
  return context.Client;
}

// Skipped starts as an explicit array, so a restore that skipped nothing reports [] and not null.
nlohmann::json RestoreReport(const std::string& archive, const RWOTInfo& client, const RRestoreResult& r, bool dryRun) {
  nlohmann::json skipped = nlohmann::json::array();
  for (const RRestoreSkip& skip : r.Skipped) skipped.push_back({{"Path", skip.Path}, {"Reason", skip.Reason}});
  nlohmann::json restore = {{"Archive", archive},       {"Ok", r.ArchiveOk},
                            {"Error", r.Error},         {"Manifest", r.HasManifest},
                            {"Restored", r.Restored},   {"Skipped", std::move(skipped)},
                            {"Conflicts", r.Conflicts}, {"BytesWritten", r.BytesWritten},
                            {"Stopped", r.Stopped},     {"DiskFull", r.DiskFull()},
                            {"Undone", r.Undone}};
  return {{"DryRun", dryRun}, {"ClientPath", client.ClientPath}, {"Restore", std::move(restore)}};
}

}  // namespace

int RunConsoleRestore(TCommandLineReader& reader, RRunContext& context) {
  TTerminalUI ui(reader.ReadFlag(opt::kNoError), context.Language);
  TInterfaceScope scope(ui);
  TProgressLine progress(!reader.ReadFlag(opt::kNoProgress));
  const std::string report = reader.ReadPath(opt::kReport);
  const bool dryRun = reader.ReadFlag(opt::kDryRun);
  const std::string archive = reader.ReadPath(opt::kRestore);
  InstallStopRequestSignals();
  // Set before ChooseClient, the first step that looks for a client. An empty value leaves the
  // prefix as it was.
  if (const std::string prefix = reader.ReadPath(opt::kWinePrefix); !prefix.empty()) SetWinePrefixOption(prefix);

  // A folder is refused like a missing archive, since only PathKind::File passes.
  if (archive.empty() || KindOfPath(archive) != PathKind::File) {
    ui.RunError(TextWith(sArchiveMissing, context.Language, {archive}));
    return kExitBackupFailed;
  }
  progress.Step(Text(sRestoringFromBackup, context.Language));
  const RWOTInfo client = ChooseClient(reader.ReadPath(opt::kWotPath), archive, context);
  if (client.ReadError || client.ClientPath.empty()) {
    // The progress line is ended before a message is shown, so that the two do not run into each
    // other; the later exits do the same.
    progress.Done();
    ui.RunError(Text(sNoClientToRestore, context.Language));
    return kExitClientNotFound;
  }
  // The report never takes the archive's place, nor a file of the client it restores into.
  RReportContext reportContext;
  reportContext.Language = context.Language;
  // Keeps a pointer to the local client, which must live until the second judgement near the end.
  reportContext.Client = &client;
  reportContext.Archives = {archive};
  reportContext.OverwriteConfirmed = reader.ReadFlag(opt::kReportOverwrite);
  // The target is judged even without a report, but a refusal counts only when one was asked for.
  if (const RReportTarget target = JudgeReportTarget(report, reportContext);
      !report.empty() && target.Way == ReportWay::Refused) {
    progress.Done();
    ui.RunError(ReportRefusedText(target, context.Language));
    return kExitBackupFailed;
  }

  // A dry run skips this check, as it is not meant to write into the client.
  if (!dryRun)
    if (const std::string running = GameRunningMessage(client, context.Language); !running.empty()) {
      progress.Done();
      ui.RunError(running);
      return kExitGameRunning;
    }

  RRestoreRequest request;
  request.ArchivePath = archive;
  request.LibraryPath = context.SevenZipLibrary;
  request.Client = client;
  request.Overwrite = reader.ReadFlag(opt::kRestoreOverwrite);
  request.DryRun = dryRun;
  RRestoreResult result;
  {
    // The block destroys the watch before the job it refers to, and both before the progress line
    // is ended.
    TJobControl job;
    const TJobWatch watch(job, progress, context.Language);
    result = RestoreBackup(request, job);
  }
  progress.Done();

  // The first matching case decides: an unusable archive outranks a stop, and a stop outranks
  // entries left behind. A stopped restore that also skipped files gives kExitStopped.
  int code = kExitSuccess;
  if (!result.ArchiveOk) {
    ui.RunError(TextWith(sBackupNotRestored, context.Language, {result.Error}));
    code = kExitBackupFailed;
  } else if (result.Stopped) {
    ui.RunError(Text(sStoppedNothingFurther, context.Language));
    code = kExitStopped;
  } else if (!result.Complete()) {
    code = kExitRestoreIncomplete;
  }
  if (report.empty()) {
    if (result.ArchiveOk) std::cout << RestoreSummaryText(result, dryRun, context.Language) << std::flush;
    // Reads as (std::cout || code != kExitSuccess) ? code : kExitReportFailed. A failed stream
    // changes the code only of a run that was otherwise successful; kExitRestoreIncomplete, for
    // one, stays.
    return std::cout || code != kExitSuccess ? code : kExitReportFailed;
  }
  // With a report no summary is printed, so a full disk is told here.
  if (result.DiskFull()) ui.RunError(RestoreDiskFullText(result, context.Language));
  // The target is judged again because the restore has just changed files since the first
  // judgement.
  if (const std::string failure = WriteJsonReport(JudgeReportTarget(report, reportContext),
                                                  RestoreReport(archive, client, result, dryRun), context.Language);
      !failure.empty()) {
    ui.RunError(TextWith(sReportNotWritten, context.Language, {failure}));
    // An earlier failure keeps its code; the unwritten report is then told by the message alone.
    if (code == kExitSuccess) code = kExitReportFailed;
  }
  return code;
}

}  // namespace zelvar
