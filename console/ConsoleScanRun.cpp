/*
 * Carries out a console run from parsed options: start a launcher, or scan a client and then
 * print, change mods, back up or delete. Run sets the settings from the options, makes its checks,
 * and calls Scan, whose result in scan_ feeds the tree, the mods action and the cleanup. From the
 * scan on, each exit passes through Finish, which writes the report if one was asked for. Messages
 * and exit codes travel together through Fail. The steps share their results through members, so
 * their order in Run matters.
 */
#include "console/ConsoleScanRun.h"

#include "cleanup/BackupSet.h"
#include "cleanup/CleanupOperation.h"
#include "cleanup/CleanupRequest.h"
#include "cleanup/CleanupTexts.h"
#include "cleanup/ModActionTexts.h"
#include "cleanup/ModActions.h"
#include "cleanup/ModPackageReader.h"
#include "client/ClientLocation.h"
#include "client/GameRunning.h"
#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "console/BackupNameOptions.h"
#include "console/ClientInfoCommand.h"
#include "console/ConsoleOptions.h"
#include "console/ConsoleReport.h"
#include "console/ExitCodes.h"
#include "console/JobWatch.h"
#include "console/ModActionReport.h"
#include "console/ModsListing.h"
#include "console/ProgressLine.h"
#include "console/ReportTarget.h"
#include "console/StandardOutput.h"
#include "console/TerminalUI.h"
#include "core/Statistics.h"
#include "core/Texts.h"
#include "integrity/CheckUpdateServer.h"
#include "integrity/WOTUpdate.h"
#include "platform/Shell.h"
#include "platform/ShellFolders.h"
#include "platform/SystemInfo.h"
#include "platform/SystemTraits.h"
#include "platform/Terminal.h"
#include "platform/WinePrefix.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanReport.h"
#include "scanner/ScanTree.h"
#include "scanner/SpaceShares.h"
#include "settings/CompressionLevel.h"
#include "settings/Globals.h"

#include <iostream>

namespace zelvar {
namespace {

// Does nothing when statistics are off, so callers need not check; the setting must already hold
// the option's value.
void SendEvent(const RSettingsGlobals& settings, const char* category, const char* action) {
  if (settings.SendStatistics) Statistics().SendEvent(category, action, {});
}

// Starts a Windows program through wine in the prefix that holds it.
bool Launch(const std::string& exe) { return FileExists(exe) && StartWindowsProgram(exe, WinePrefixHolding(exe)); }

// Adds the cause on a second line, or gives the message alone when there is none.
std::string WithCause(const std::string& message, const std::string& cause, unsigned language) {
  return cause.empty() ? message : message + "\n" + TextWith(sReason, language, {cause});
}

// Systems that run the programs through wine prefixes get a text of their own.
std::string NotLaunched(const std::string& what, unsigned language) {
  return TextWith(ThisSystem().WinePrefixes ? sNotLaunchedWine : sNotLaunched, language, {what});
}

// The categories the options delete.
TDeleteSet ChooseDeletion(TCommandLineReader& reader) {
  // With del-all the single options no longer matter. The loop follows the category table, so a
  // category added there is covered here without a change.
  const bool all = reader.ReadFlag(opt::kDelAll);
  TDeleteSet set;
  for (const RCategory& c : kCategories)
    if (all || reader.ReadFlag(c.DeleteOption)) set.Add(c.Id);
  return set;
}

// The backup settings from the options, in the order the console run takes them. True when
// the archive is named by the user, not a default name.
bool ApplyBackupOptions(TCommandLineReader& reader, RSettingsGlobals& s) {
  const bool all = reader.ReadFlag(opt::kBackupAll);
  // Cleared first and then rebuilt from the categories, so a value kept in the settings cannot
  // start a backup that the command line did not ask for.
  s.BackupEnabled = false;
  for (const RCategory& c : kCategories) {
    // A null member pointer marks a category that has no backup setting.
    if (c.Backup == nullptr) continue;
    // c.Backup is a pointer to a member of the settings, so this writes the category's own flag.
    // With backup-log-files alone, that flag becomes true, the others false, and BackupEnabled
    // ends up true.
    s.*c.Backup = all || reader.ReadFlag(c.BackupOption);
    s.BackupEnabled = s.BackupEnabled || s.*c.Backup;
  }
  // Without the option the level in the settings stays; reading it regardless would replace it
  // with the declared default 0.
  if (reader.Existed(opt::kBackupCompressRatio))
    s.BackupCompressRatio = CompressionLevelFromCommandLine(reader.ReadInt(opt::kBackupCompressRatio));
  const std::string folder = reader.ReadPath(opt::kBackupPath);
  const std::string name = reader.ReadPath(opt::kBackupFileName);
  s.BackupFileName = ArchiveNameFromOptions(s.BackupFileName, folder, name);
  // A folder without a name gives false, so the archive still counts as having a default name.
  return !name.empty();
}

// The state of a single run. The results of each step are kept as members because later steps and
// the final report read them.
class TConsoleRun {
 public:
  // Reads options at once, so the reader must have parsed already. The members are built in the
  // order they are declared, which puts ui_ before the scope_ made from it.
  TConsoleRun(TCommandLineReader& reader, RRunContext& context)
      : reader_(reader),
        context_(context),
        ui_(reader.ReadFlag(opt::kNoError), context.Language),
        scope_(ui_),
        progress_(!reader.ReadFlag(opt::kNoProgress)),
        report_(reader.ReadPath(opt::kReport)),
        dryRun_(reader.ReadFlag(opt::kDryRun)),
        listMods_(reader.ReadFlag(opt::kListMods)),
        delStale_(reader.ReadFlag(opt::kDelStaleVersions)) {}

  int Run() {
    InstallStopRequestSignals();
    RSettingsGlobals& s = context_.Settings;
    // Set before the first event, because SendEvent goes by this setting.
    s.SendStatistics = !reader_.ReadFlag(opt::kNotSendStats);
    if (s.SendStatistics) {
      Statistics().SendEvent("Application", "Run", GetOSName());
      Statistics().SendScreenView("ConsoleWindow");
    }
    // Comes before the game center paths and the client are looked up, the first steps that depend
    // on where Windows programs live.
    if (!ApplyWinePrefixOption(reader_.ReadPath(opt::kWinePrefix), context_.Language)) return kExitClientNotFound;
    // Contradictory options end the run here, before a launch or a scan.
    if (const std::string clash = ChooseModAction(); !clash.empty()) return Fail(clash, kExitUsage);

    // Needs no client and ends the run, whatever other work was asked for. When run-wgc is given
    // too, this one wins.
    if (reader_.ReadFlag(opt::kRunLgc)) {
      SendEvent(s, "LESTA Game Center", "Run");
      return Launch(GetLGCPath()) ? kExitSuccess
                                  : Fail(NotLaunched("Lesta Game Center", context_.Language), kExitLaunchFailed);
    }
    if (reader_.ReadFlag(opt::kRunWgc)) {
      SendEvent(s, "WG Game Center", "Run");
      return Launch(GetWGCPath())
                 ? kExitSuccess
                 : Fail(NotLaunched("Wargaming.net Game Center", context_.Language), kExitLaunchFailed);
    }

    const std::string wotPath = reader_.ReadPath(opt::kWotPath);
    // From here on the run works on a client, and it does not search for one as a restore does.
    if (wotPath.empty()) return Fail(Text(sClientInfoError, context_.Language), kExitClientNotFound);
    context_.Client = GetWOTInfo(wotPath);
    // A reference to the context's client, not a copy: replacing context_.Client later would
    // change it under the steps below.
    const RWOTInfo& client = context_.Client;
    if (client.ReadError)
      return Fail(WithCause(Text(sClientInfoError, context_.Language), ClientReadError(client, context_.Language),
                            context_.Language),
                  kExitClientNotFound);
    if (client.WOTExe.empty() || !FileExists(client.WOTExe))
      return Fail(TextWith(sFileNotFound, context_.Language, {"WorldOfTanks.exe"}), kExitExeMissing);

    if (reader_.ReadFlag(opt::kRunGameLauncher)) {
      SendEvent(s, "WOTLauncher", "Run");
      // Tries the client's own launcher, then the game center of its publisher. The first that
      // starts ends the run, and one that is missing or fails to start lets the next be tried.
      if (client.HasLauncher && Launch(client.LauncherExe)) return kExitSuccess;
      if (client.IsLesta && Launch(client.LGCExe)) return kExitSuccess;
      if (client.IsWargaming && Launch(client.WGCExe)) return kExitSuccess;
      return Fail(NotLaunched(Text(sTheGamesLauncher, context_.Language), context_.Language), kExitLaunchFailed);
    }

    progress_.Step(Text(sScanning, context_.Language));
    // The options overwrite the settings both ways: leaving this one out sets KeepPreferences to
    // false, whatever was there before.
    s.KeepPreferences = reader_.ReadFlag(opt::kNotDelPreference);
    s.KeepXVMTokens = reader_.ReadFlag(opt::kNotDelXvmTokens);
    s.ConnectToGameServer = !reader_.ReadFlag(opt::kNotConnectServer);
    s.DownloadExtendedList = !reader_.ReadFlag(opt::kNotDownloadExtendedList);
    // Must precede the first ReportContext call, which lists the archive's name among the paths
    // the report may not take.
    archiveNamed_ = ApplyBackupOptions(reader_, context_.Settings);
    // Concerns only the default place: a named archive or a given folder does not depend on the
    // documents folder.
    if (s.BackupEnabled && !archiveNamed_ && !reader_.Existed(opt::kBackupPath) && !DocumentsFolderKnown())
      ui_.ShowWarning(TextWith(sDocumentsUnknown, context_.Language, {ExtractFilePath(s.BackupFileName)}));
    // A report that may not go where it is asked to stops the run before anything is done.
    if (const RReportTarget target = JudgeReportTarget(report_, ReportContext());
        !report_.empty() && target.Way == ReportWay::Refused)
      return Fail(ReportRefusedText(target, context_.Language), kExitBackupFailed);

    const int scanned = Scan(client);
    // A stop during the scan's network waits leaves it incomplete: no tree, no deletion.
    if (scanned == kExitSuccess && StopRequestedBySignal()) return Finish(Stopped());
    // The list comes before any mods action, so it shows the mods as the scan found them.
    if (scanned == kExitSuccess && listMods_ && !ListMods()) return Finish(OutputFailed());
    // A mods action ends the run here: no tree is printed and no cleanup follows.
    if (scanned == kExitSuccess && modAction_) return Finish(ModAction(client));
    // An empty scan gives kExitSuccess as well; scan_.Code is what tells it from one with
    // something to show.
    if (scanned != kExitSuccess || scan_.Code == scNothingFound) return Finish(scanned);
    const TDeleteSet deletion = ChooseDeletion(reader_);
    // The tree is for a run without a report and without a mods list. If it cannot be printed, the
    // run stops before anything is deleted.
    if (report_.empty() && !listMods_ && !PrintTree(client, deletion)) return Finish(OutputFailed());
    // Asked again, since a stop may have come while the tree was built and printed.
    if (StopRequestedBySignal()) return Finish(Stopped());
    if (delStale_) {
      // Filled before Cleanup, which takes the folders to delete from stale_.
      stale_ = FindStaleVersionFolders(client);
      if (stale_.empty() && report_.empty()) std::cout << Text(sNoStaleFolders, context_.Language);
    }
    // A run that just looks ends here; a backup alone is enough to go on.
    if (deletion.Empty() && stale_.empty() && !s.BackupEnabled) return Finish(kExitSuccess);
    return Finish(Cleanup(deletion));
  }

 private:
  // Ends the progress line before the message and gives the code back, so that callers can return
  // it in one statement.
  int Fail(const std::string& message, int code) {
    progress_.Done();
    ui_.RunError(message);
    return code;
  }

  // What the report may not replace: the client's world and the archive of this run (the
  // one asked for and, once written, the one it became).
  RReportContext ReportContext() {
    // Built anew for each judgement, because the archive's path is known for certain only after
    // the cleanup.
    RReportContext context;
    context.Client = &context_.Client;
    context.Language = context_.Language;
    context.OverwriteConfirmed = reader_.ReadFlag(opt::kReportOverwrite);
    const RSettingsGlobals& s = context_.Settings;
    if (s.BackupEnabled) {
      // Both paths are kept from the report: the name asked for and the one ChooseArchiveTarget
      // settles on, which may differ.
      context.Archives.push_back(s.BackupFileName);
      context.Archives.push_back(
          ChooseArchiveTarget(s.BackupFileName, archiveNamed_, reader_.ReadFlag(opt::kBackupOverwrite), context_.Client)
              .Path);
    }
    if (!cleanup_.ArchivePath.empty()) context.Archives.push_back(cleanup_.ArchivePath);
    return context;
  }

  // Gives kExitSuccess when the scan ran to its end, even if it found nothing. It fills scan_, and
  // with list-mods also inventory_.
  int Scan(const RWOTInfo& client) {
    // The warning of a server that did not answer waits for the scan's end, so that it is
    // not written through the progress line its watcher draws meanwhile.
    bool offline = false;
    RScanInputs inputs;
    // Refers to the local offline, so it must not be kept beyond this call.
    inputs.CheckUpdateServer = [this, &offline](const RWOTInfo& c, const RLoadEvents& e) {
      // The message of a failed download is dropped; only whether the server was reached is noted
      // for the warning after the scan.
      CheckUpdateServer(
          c, context_.Server, context_.Language, e.OnLoadStart, e.OnLoadProgress, e.OnLoadFinish,
          [&offline](const std::string&, bool reached) { offline = !reached; }, e.StopRequested);
      return context_.Server;
    };
    // Stores the outcome in scan_ and returns what the inventory needs: whether the result is
    // usable and a pointer into scan_, which must not be replaced while the inventory is being
    // made.
    const auto scan = [&] {
      // The watch hands a Ctrl-C on to the job, which the scan obeys between entries.
      TJobControl job;
      const TJobWatch watch(job, progress_, context_.Language);
      scan_ = ScanClient(client, ScanOptionsFrom(context_.Settings, context_.Language), inputs, job);
      return RScannedForInventory{scan_.Code != scDamaged && scan_.Code != scStopped, &scan_.Mods.ResModsFolder};
    };
    // The packages listed are read while the scan walks.
    if (listMods_)
      inventory_ =
          InventoryBesideScan(client, TSevenZipPackageReader(context_.SevenZipLibrary), context_.Language, scan);
    else
      scan();
    // Leaves before scanned_ is set, so Finish writes no report for a scan that was cut short.
    if (scan_.Code == scStopped) return Stopped();
    if (offline) {
      progress_.Done();
      UI().ShowWarning(PublisherText(sServerDownloadFailed, client.IsLesta, context_.Language));
    }
    // The answer as matched against this client, for the report and the repair text.
    if (scan_.ServerAsked) context_.Server = scan_.Server;
    // Opens the way for the report. A damaged result below, or a stop noticed after the scan, is
    // therefore still reported.
    scanned_ = true;
    if (!scan_.ServerWarning.empty()) {
      progress_.Done();
      ui_.RunError(scan_.ServerWarning);
    }
    // Goes through the categories that have a list of their own; an empty warning means there is
    // nothing to tell about that list.
    for (const RCategory& c : kCategories) {
      if (c.List == nullptr) continue;
      if (const std::string warning = CapWarning(scan_.Mods.*c.List, context_.Language); !warning.empty()) {
        progress_.Done();
        ui_.RunError(warning);
      }
    }
    // Comes after the warnings, so they are shown for a damaged scan too.
    if (scan_.Code == scDamaged)
      return Fail(
          WithCause(Text(sClientInfoError, context_.Language), scan_.Mods.ModifiedPathsXML.Problem, context_.Language),
          kExitScanFailed);
    return kExitSuccess;
  }

  // The tree as text; a run that deletes marks what it will delete, not the window's
  // default selection. False when standard output could not take it.
  bool PrintTree(const RWOTInfo& client, const TDeleteSet& deletion) {
    progress_.Done();
    // A copy, so that the marks made for printing do not change the settings the cleanup works
    // with.
    RSettingsGlobals marks = context_.Settings;
    // With del-log-files alone, only the log category stays marked. With del-stale-versions alone
    // the deletion set is empty, so no category is marked. A run that deletes nothing keeps the
    // selection from the settings.
    if (!deletion.Empty() || delStale_)
      for (const RCategory& c : kCategories) marks.*c.Selection = deletion.Has(c.Id);
    const TScanTree tree = BuildTree(scan_.Mods, client, marks, context_.Language);
    std::cout << RenderTreeText(tree);
    if (const std::string space = SpaceSharesLine(tree, marks); !space.empty()) std::cout << space << '\n';
    // Kept in a member so that OutputFailed can name the reason later.
    outputFailure_ = StandardOutputFailure(context_.Language);
    return !outputFailure_;
  }

  // The inventory the scan took, printed in place of the tree when no report is asked for.
  // False when standard output could not take it.
  bool ListMods() {
    // With a report the inventory goes into it, so nothing is printed and nothing can fail.
    if (!report_.empty()) return true;
    progress_.Done();
    std::cout << ModsListText(inventory_, context_.Language);
    outputFailure_ = StandardOutputFailure(context_.Language);
    return !outputFailure_;
  }

  // The one mods action the options ask for, if any; the refusal when they ask for more,
  // or for a deletion beside it.
  std::string ChooseModAction() {
    // Runs parallel to actions below: the same index must mean the same action in both. Options
    // with a value are tested with Existed, so an empty value still counts as asking.
    const bool given[] = {reader_.Existed(opt::kDisableMod), reader_.Existed(opt::kEnableMod),
                          reader_.ReadFlag(opt::kDisableAllMods), reader_.ReadFlag(opt::kEnableAllMods),
                          reader_.Existed(opt::kCarryOverMods)};
    const EModAction actions[] = {EModAction::Disable, EModAction::Enable, EModAction::DisableAll,
                                  EModAction::EnableAll, EModAction::CarryOver};
    int asked = 0;
    for (std::size_t i = 0; i < std::size(actions); ++i) {
      if (!given[i]) continue;
      const EModAction action = actions[i];
      // A later action overwrites an earlier one, which does no harm because more than one is
      // refused below. With disable-mod and enable-all-mods, asked is 2 and the run ends.
      modAction_ = action;
      ++asked;
    }
    if (asked > 1) return Text(sOneModsAction, context_.Language);
    // Deleting stale version folders counts as a deletion here; a backup beside the action is
    // allowed.
    if (asked == 1 && (!ChooseDeletion(reader_).Empty() || delStale_)) return Text(sModsActionAlone, context_.Language);
    return {};
  }

  // The mods action after its backup; nothing moves while the game runs.
  int ModAction(const RWOTInfo& client) {
    // A dry run may look at the client while the game runs.
    if (!dryRun_)
      if (const std::string running = GameRunningMessage(client, context_.Language); !running.empty())
        return Fail(running, kExitGameRunning);
    // With list-mods the inventory was already taken beside the scan and is used again.
    if (!listMods_)
      inventory_ = InventoryMods(client, TSevenZipPackageReader(context_.SevenZipLibrary), context_.Language);
    const RSettingsGlobals& s = context_.Settings;
    RModActionRequest request;
    request.Client = client;
    request.Action = *modAction_;
    // The actions on all mods and the carry-over name no single mod, so their Id stays empty.
    request.Id = *modAction_ == EModAction::Disable  ? reader_.ReadPath(opt::kDisableMod)
                 : *modAction_ == EModAction::Enable ? reader_.ReadPath(opt::kEnableMod)
                                                     : std::string();
    // Read without looking at the action: when the option is absent, its declared default gives an
    // empty version.
    request.FromVersion = reader_.ReadPath(opt::kCarryOverMods);
    request.PreferNewer = reader_.ReadFlag(opt::kCarryOverNewer);
    request.Copy = reader_.ReadFlag(opt::kCarryOverCopy);
    request.DryRun = dryRun_;
    request.Archive = s.BackupFileName;
    request.ArchiveNamed = archiveNamed_;
    request.OverwriteConfirmed = reader_.ReadFlag(opt::kBackupOverwrite);
    request.BackupLevel = s.BackupCompressRatio;
    request.LibraryPath = context_.SevenZipLibrary;
    request.Language = context_.Language;
    {
      // The watch refers to the job and to the progress line, so it ends with this block, before
      // the line is closed.
      TJobControl job;
      const TJobWatch watch(job, progress_, context_.Language);
      modResult_ = RunModAction(inventory_, request, job);
    }
    progress_.Done();
    // A plan that could not be made is told first, then a stop, then a failed backup; the result
    // is printed only after these checks.
    if (!modResult_.Plan.Error.empty()) return Fail(modResult_.Plan.Error, kExitModNotFound);
    if (modResult_.Stopped) return Stopped();
    if (modResult_.BackupFailed())
      return Fail(TextWith(sModsBackupFailed, context_.Language, {modResult_.Backup.Message}), kExitBackupFailed);
    if (report_.empty()) {
      std::cout << ModActionText(modResult_, dryRun_, context_.Language);
      // The double parentheses mark an intended assignment: the reason is stored and tested in one
      // step.
      if ((outputFailure_ = StandardOutputFailure(context_.Language))) return OutputFailed();
    }
    // One refused entry is enough to make the action incomplete, even if the others went through.
    return modResult_.Refused.empty() ? kExitSuccess : kExitModActionIncomplete;
  }

  // Expects outputFailure_ to have been set by the failed print; an empty reason stands in if it
  // was not.
  int OutputFailed() {
    ui_.RunError(StandardOutputMessage(outputFailure_.value_or(std::string()), context_.Language));
    return kExitReportFailed;
  }

  int Stopped() { return Fail(Text(sStoppedNothingFurther, context_.Language), kExitStopped); }

  // Reads stale_, archiveNamed_ and the settings, so it may be called only after Run has filled
  // them.
  RCleanupRequest Request(const TDeleteSet& deletion) {
    const RSettingsGlobals& s = context_.Settings;
    // Only what is deleted is archived first.
    const TCategorySet archived =
        deletion.Empty() && stale_.empty() ? BackupSetFromOptions(s) : BackupSetForDeletion(s, deletion);
    std::vector<std::string> folders;
    // The cleanup takes bare folder paths, so only those are passed on.
    for (const RStaleVersionFolder& folder : stale_) folders.push_back(folder.Folder);
    // The archive's name goes together with whether the user chose it, as in the report's context.
    RCleanupRequest request = CleanupRequestFrom(s, context_.Client, context_.Server, deletion, archived,
                                                 {s.BackupFileName, archiveNamed_}, std::move(folders));
    request.LibraryPath = context_.SevenZipLibrary;
    request.OverwriteConfirmed = reader_.ReadFlag(opt::kBackupOverwrite);
    request.DryRun = dryRun_;
    request.RecreateOnlyWithInternalMods = true;
    return request;
  }

  // The plan on standard output, then the backup and the deletion in one operation.
  int Cleanup(const TDeleteSet& deletion) {
    // A dry run changes nothing and may look at a running game's client.
    if ((!deletion.Empty() || !stale_.empty()) && !dryRun_)
      if (const std::string running = GameRunningMessage(context_.Client, context_.Language); !running.empty())
        return Fail(running, kExitGameRunning);
    // The plan and the operation get the same request and the same scan, so what is printed and
    // what is carried out start from one input.
    const RCleanupRequest request = Request(deletion);
    const RCleanupPlan plan = PlanCleanup(scan_.Mods, request);
    // Remembered for the report. A run that ends before this point reports no backup as asked for.
    backupAsked_ = request.Backup;
    // A run that just backs up deletes nothing and prints no plan.
    if (report_.empty() && (!deletion.Empty() || !stale_.empty())) {
      progress_.Done();
      std::cout << PlanText(plan, dryRun_, context_.Language);
      // Nothing has been touched yet, so a plan that could not be shown ends the run before the
      // deletion.
      if ((outputFailure_ = StandardOutputFailure(context_.Language))) return OutputFailed();
    }
    {
      // Destroys the watch before the job, and both before the progress line is ended and the
      // result is told.
      TJobControl job;
      const TJobWatch watch(job, progress_, context_.Language);
      cleanup_ = RunCleanup(scan_.Mods, request, job);
    }
    progress_.Done();
    // A stop is told before a failed backup, so an interrupted backup ends with kExitStopped.
    if (cleanup_.Stopped()) return Stopped();
    if (cleanup_.BackupFailed())
      return Fail(BackupFailedText(cleanup_, !deletion.Empty() || !stale_.empty(), context_.Language),
                  kExitBackupFailed);
    // Without a deletion there is no summary to print and no deletion code to work out.
    if (!cleanup_.Deleted) return kExitSuccess;
    if (report_.empty()) {
      std::cout << SummaryText(cleanup_, dryRun_, context_.Language);
      if ((outputFailure_ = StandardOutputFailure(context_.Language))) {
        const int code = DeletionCode();
        // A failed deletion outranks a failed print: its code is returned, and OutputFailed is
        // used only when the deletion itself succeeded.
        return code == kExitSuccess ? OutputFailed() : code;
      }
    }
    return DeletionCode();
  }

  // Shows a message as well as choosing the code, so it is called once on each path.
  int DeletionCode() {
    const RDeleteResult& deleted = cleanup_.Deletion;
    // An error of the whole deletion hides the count of single failures. Without one, three
    // entries left behind are told as the number 3, and the code is the same.
    if (deleted.Error) return Fail(deleted.Message, kExitDeleteFailed);
    if (!deleted.Log.Failed.empty())
      return Fail(TextWith(sEntriesNotRemoved, context_.Language, {std::to_string(deleted.Log.Failed.size())}),
                  kExitDeleteFailed);
    return kExitSuccess;
  }

  // The last step of each run that got as far as the scan; it takes the code so far and returns
  // it, changed only if the report fails.
  int Finish(int code) {
    progress_.Done();
    // Without a finished scan there is nothing to report, so a stopped scan leaves no report
    // behind.
    if (report_.empty() || !scanned_) return code;
    RConsoleReport report;
    report.Result = scan_.Code;
    report.DryRun = dryRun_;
    report.BackupAsked = backupAsked_;
    // The report borrows the results by pointer; they are members and outlive the write below.
    report.Cleanup = &cleanup_;
    report.Server = &context_.Server;
    report.BackupFileName = cleanup_.ArchivePath.empty() ? context_.Settings.BackupFileName : cleanup_.ArchivePath;
    // Taken at the end, so that questions raised during the cleanup are included.
    report.Unanswered = ui_.Unanswered();
    if (listMods_) report.ModInventory = &inventory_;
    if (modAction_) {
      report.ModAction = &modResult_;
      report.ModActionKind = *modAction_;
    }
    // Judged again: the archive is written now, and anything may have appeared meanwhile.
    const RReportTarget target = JudgeReportTarget(report_, ReportContext());
    if (const std::string failure = WriteConsoleReport(target, report, context_.Client, scan_.Mods, context_.Language);
        !failure.empty()) {
      ui_.RunError(TextWith(sReportNotWritten, context_.Language, {failure}));
      // A failed report changes only a successful code, so an earlier failure is still what the
      // caller sees.
      if (code == kExitSuccess) code = kExitReportFailed;
    }
    return code;
  }

  TCommandLineReader& reader_;
  RRunContext& context_;
  // Keep it before scope_: members are destroyed in reverse order, so the scope ends while the
  // interface still exists.
  TTerminalUI ui_;
  TInterfaceScope scope_;
  TProgressLine progress_;
  // Empty when no report was asked for; the steps then print to standard output instead.
  std::string report_;
  bool dryRun_;
  bool listMods_;
  bool delStale_;
  std::vector<RStaleVersionFolder> stale_;  // the stale version folders to delete
  RModInventory inventory_;
  // Empty unless exactly one mods action was asked for, by the time Run goes past its check.
  std::optional<EModAction> modAction_;
  RModActionResult modResult_;
  RScanOutcome scan_;
  // True once a scan has run to its end, damaged or not; Finish writes no report before that.
  bool scanned_ = false;
  // True when the options name the archive file itself. The report's context, the mods action and
  // the cleanup request all go by it.
  bool archiveNamed_ = false;
  bool backupAsked_ = false;
  // Stays as default-constructed when no cleanup runs, and its empty ArchivePath then means that
  // no archive was written.
  RCleanupResult cleanup_;
  std::optional<std::string> outputFailure_;  // the reason standard output failed
};

}  // namespace

// The run object is a temporary, so its interface scope and progress line are gone by the time the
// caller gets the code.
int RunConsoleScan(TCommandLineReader& reader, RRunContext& context) { return TConsoleRun(reader, context).Run(); }

}  // namespace zelvar
