#include "console/ConsoleScanRun.h"

#include "cleanup/BackupArchive.h"
#include "cleanup/BackupItems.h"
#include "cleanup/DeleteComponents.h"
#include "client/ClientLocation.h"
#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "console/ClientInfoCommand.h"
#include "console/ConsoleOptions.h"
#include "console/ConsoleReport.h"
#include "console/ExitCodes.h"
#include "console/ProgressLine.h"
#include "console/StandardOutput.h"
#include "console/TerminalUI.h"
#include "core/FolderPath.h"
#include "core/Language.h"
#include "core/Statistics.h"
#include "core/Texts.h"
#include "integrity/CheckUpdateServer.h"
#include "integrity/WOTUpdate.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/Terminal.h"
#include "platform/WinePrefix.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanReport.h"
#include "scanner/SpaceShares.h"
#include "settings/Globals.h"

#include <iostream>
#include <mutex>

namespace zelvar {
namespace {

// Restores the interface that was in force before the run.
class TInterfaceScope {
 public:
  explicit TInterfaceScope(IUserInterface& ui) { SetUserInterface(&ui); }
  ~TInterfaceScope() { SetUserInterface(nullptr); }
};

void SendEvent(const char* category, const char* action, const std::string& label = {}) {
  if (Settings().SendStatistics) Statistics().SendEvent(category, action, label);
}

// Starts a Windows program through wine in the prefix that holds it.
bool Launch(const std::string& exe) {
  return FileExists(exe) && StartWindowsProgram(exe, WinePrefixHolding(exe));
}

std::string WithCause(const std::string& message, const std::string& cause) {
  return cause.empty() ? message : message + "\n" + Tr("Причина: ", "Reason: ") + cause;
}

std::string NotLaunched(const std::string& what) {
  return Tr("Не удалось запустить ", "Could not start ") + what +
         Tr(": программа не найдена или не запускается через wine.", ": the program is missing or wine could not start it.");
}

// The categories the options delete.
TDeleteSet ChooseDeletion(TCommandLineReader& reader) {
  const bool all = reader.ReadFlag(opt::kDelAll);
  TDeleteSet set;
  for (const RCategory& c : kCategories)
    if (all || reader.ReadFlag(c.DeleteOption)) set.Add(c.Id);
  return set;
}

// The backup settings from the options, in the order the console run takes them.
void ApplyBackupOptions(TCommandLineReader& reader) {
  RSettingsGlobals& s = Settings();
  const bool all = reader.ReadFlag(opt::kBackupAll);
  s.BackupEnabled = false;
  for (const RCategory& c : kCategories) {
    if (c.Backup == nullptr) continue;
    s.*c.Backup = all || reader.ReadFlag(c.BackupOption);
    s.BackupEnabled = s.BackupEnabled || s.*c.Backup;
  }
  if (reader.Existed(opt::kBackupCompressRatio)) {
    const std::int32_t ratio = reader.ReadInt(opt::kBackupCompressRatio);
    s.BackupCompressRatio = ratio == 0 || ratio == 5 || ratio == 7 ? static_cast<std::uint8_t>(ratio) : 1;
  }
  if (std::string folder = reader.ReadPath(opt::kBackupPath); !folder.empty()) {
    s.BackupFileName = IncludeTrailingSeparator(folder) + FileNameOf(s.BackupFileName);
  }
  if (const std::string name = reader.ReadPath(opt::kBackupFileName); !name.empty()) {
    // A whole path names the archive itself; a bare name goes into the backup folder.
    s.BackupFileName = name.front() == '/' ? name : ExtractFilePath(s.BackupFileName) + name;
  }
}


class TConsoleRun {
 public:
  explicit TConsoleRun(TCommandLineReader& reader)
      : reader_(reader), ui_(reader.ReadFlag(opt::kNoError)), scope_(ui_),
        progress_(!reader.ReadFlag(opt::kNoProgress)), report_(reader.ReadPath(opt::kReport)),
        dryRun_(reader.ReadFlag(opt::kDryRun)) {}

  int Run() {
    InstallStopRequestSignals();
    RSettingsGlobals& s = Settings();
    s.SendStatistics = !reader_.ReadFlag(opt::kNotSendStats);
    if (s.SendStatistics) {
      Statistics().SendEvent("Application", "Run", GetOSName());
      Statistics().SendScreenView("ConsoleWindow");
    }
    if (!ApplyWinePrefixOption(reader_.ReadPath(opt::kWinePrefix))) return kExitClientNotFound;

    if (reader_.ReadFlag(opt::kRunLgc)) {
      SendEvent("LESTA Game Center", "Run");
      return Launch(GetLGCPath()) ? kExitSuccess : Fail(NotLaunched("Lesta Game Center"), kExitLaunchFailed);
    }
    if (reader_.ReadFlag(opt::kRunWgc)) {
      SendEvent("WG Game Center", "Run");
      return Launch(GetWGCPath()) ? kExitSuccess : Fail(NotLaunched("Wargaming.net Game Center"), kExitLaunchFailed);
    }

    const std::string wotPath = reader_.ReadPath(opt::kWotPath);
    if (wotPath.empty()) return Fail(Text(sClientInfoError), kExitClientNotFound);
    CurrentClient() = GetWOTInfo(wotPath);
    const RWOTInfo& client = CurrentClient();
    if (client.ReadError) return Fail(WithCause(Text(sClientInfoError), client.ReadErrorReason), kExitClientNotFound);
    if (client.WOTExe.empty() || !FileExists(client.WOTExe))
      return Fail(TextWith(sFileNotFound, {"WorldOfTanks.exe"}), kExitExeMissing);

    if (reader_.ReadFlag(opt::kRunGameLauncher)) {
      SendEvent("WOTLauncher", "Run");
      if (client.HasLauncher && Launch(client.LauncherExe)) return kExitSuccess;
      if (client.IsLesta && Launch(client.LGCExe)) return kExitSuccess;
      if (client.IsWargaming && Launch(client.WGCExe)) return kExitSuccess;
      return Fail(NotLaunched(Tr("лаунчер игры", "the game's launcher")), kExitLaunchFailed);
    }

    progress_.Step(Text(sScanning));
    s.KeepPreferences = reader_.ReadFlag(opt::kNotDelPreference);
    s.KeepXVMTokens = reader_.ReadFlag(opt::kNotDelXvmTokens);
    s.ConnectToGameServer = !reader_.ReadFlag(opt::kNotConnectServer);
    s.DownloadExtendedList = !reader_.ReadFlag(opt::kNotDownloadExtendedList);
    s.BackupEnabled = false;
    ApplyBackupOptions(reader_);

    const int scanned = Scan(client);
    // A stop during the scan's network waits leaves it incomplete: no tree, no deletion.
    if (scanned == kExitSuccess && StopRequestedBySignal()) return Finish(Stopped());
    if (scanned != kExitSuccess || result_ == scNothingFound) return Finish(scanned);
    const TDeleteSet deletion = ChooseDeletion(reader_);
    if (report_.empty() && !PrintTree(client, deletion)) return Finish(OutputFailed());
    if (StopRequestedBySignal()) return Finish(Stopped());

    if (!deletion.Empty()) {
      // Only what is deleted is archived first.
      if (s.BackupEnabled && !Backup(BackupSetForDeletion(s, deletion))) {
        return Finish(Fail(WithReason(Tr("Не удалось создать бэкап, операция удаления отменена.",
                                         "Could not create the backup, the delete operation was canceled.")),
                           kExitBackupFailed));
      }
      progress_.Step(Text(sDeletingFiles));
      if (StopRequestedBySignal()) return Finish(Stopped());
      return Finish(Delete(deletion));
    }
    if (s.BackupEnabled && !Backup(BackupSetFromOptions(s)))
      return Finish(Fail(WithReason(Tr("Не удалось создать бэкап, операция отменена.",
                                       "Could not create the backup, the operation was canceled.")),
                         kExitBackupFailed));
    return Finish(kExitSuccess);
  }

 private:
  int Fail(const std::string& message, int code) {
    progress_.Done();
    ui_.RunError(message);
    return code;
  }

  int Scan(const RWOTInfo& client) {
    scanner_.Events.OnLoadStart = [this] { progress_.Step(Text(sLoadingFromServer)); };
    scanner_.Events.OnLoadFinish = [this] { progress_.Step(Text(sScanning)); };
    scanner_.CheckUpdateServer = [](const RWOTInfo& c, const RLoadEvents& e) {
      CheckUpdateServer(c, e.OnLoadStart, e.OnLoadProgress, e.OnLoadFinish);
    };
    result_ = scanner_.Scan(client);
    scanned_ = true;
    if (result_ == scDamaged)
      return Fail(WithCause(Text(sClientInfoError), scanner_.Mods.ModifiedPathsXML.Problem), kExitScanFailed);
    return kExitSuccess;
  }

  // The tree as text; a run that deletes marks what it will delete, not the window's
  // default selection. False when standard output could not take it.
  bool PrintTree(const RWOTInfo& client, const TDeleteSet& deletion) {
    progress_.Done();
    RSettingsGlobals marks = Settings();
    if (!deletion.Empty())
      for (const RCategory& c : kCategories) marks.*c.Selection = deletion.Has(c.Id);
    const TScanTree tree = BuildTree(scanner_.Mods, client, marks);
    std::cout << RenderTreeText(tree);
    if (const std::string space = SpaceSharesLine(tree, marks); !space.empty()) std::cout << space << '\n';
    outputFailure_ = StandardOutputFailure();
    return !outputFailure_;
  }

  int OutputFailed() {
    ui_.RunError(StandardOutputMessage(outputFailure_.value_or(std::string())));
    return kExitReportFailed;
  }

  std::string WithReason(const std::string& message) const {
    return backup_.Message.empty() ? message : message + "\n" + backup_.Message;
  }

  int Stopped() { return Fail(Tr("Остановлено по запросу; дальше ничего не изменено.",
                                 "Stopped on request; nothing further was changed."), kExitStopped); }

  bool Backup(const TBackupSet& include) {
    const RWOTInfo& client = CurrentClient();
    backupAsked_ = true;
    progress_.Step(Text(sBackupCompression));
    // No stop control: the run checks for Ctrl-C before and after the backup, never inside it.
    RBackupControl control;
    control.DryRun = dryRun_;
    control.Progress = [this](std::uint64_t done, std::uint64_t total) {
      std::lock_guard<std::mutex> guard(progressLock_);
      progress_.Percent(done, total);
    };
    backup_ = CreateBackupArchive(scanner_.Mods, client, include, control);
    backupItems_ = std::move(backup_.Items);
    return backup_.Ok;
  }

  int Delete(const TDeleteSet& include) {
    RDeleteOptions options;
    options.RoamingAppData = RoamingFolderOfCache(scanner_.Mods.CacheFolder);
    options.RecreateOnlyWithInternalMods = true;
    options.DryRun = dryRun_;
    if (backupAsked_) options.KeepFiles.push_back(Settings().BackupFileName);
    options.StopRequested = [] { return StopRequestedBySignal(); };
    deletion_ = DeleteComponents(scanner_.Mods, CurrentClient(), include, options);
    deleted_ = true;
    progress_.Done();
    if (!report_.empty()) return DeletionCode();
    const RRemovalLog& log = deletion_.Log;
    std::cout << Tr(dryRun_ ? "Будет удалено: " : "Удалено: ", dryRun_ ? "To be removed: " : "Removed: ")
              << log.Removed.size() << Tr(", не удалось удалить: ", ", could not be removed: ") << log.Failed.size()
              << std::endl;
    for (const auto& failed : log.Failed) std::cout << "  ! " << failed.Path << " (" << failed.Reason << ")\n";
    if ((outputFailure_ = StandardOutputFailure())) {
      const int code = DeletionCode();
      return code == kExitSuccess ? OutputFailed() : code;
    }
    return DeletionCode();
  }

  int DeletionCode() {
    if (deletion_.Error) return Fail(deletion_.Message, kExitDeleteFailed);
    if (deletion_.Stopped) return Stopped();
    return kExitSuccess;
  }

  int Finish(int code) {
    progress_.Done();
    if (report_.empty() || !scanned_) return code;
    RConsoleReport report;
    report.Result = result_;
    report.DryRun = dryRun_;
    report.BackupAsked = backupAsked_;
    report.Backup = backup_;
    report.BackupFileName = Settings().BackupFileName;
    report.BackupItems = &backupItems_;
    report.Deleted = deleted_ ? &deletion_ : nullptr;
    report.Unanswered = ui_.Unanswered();
    if (const std::string failure = WriteConsoleReport(report_, MakeConsoleReport(report, CurrentClient(), scanner_.Mods));
        !failure.empty()) {
      ui_.RunError(Tr("Не удалось записать отчёт: ", "Could not write the report: ") + failure);
      if (code == kExitSuccess) code = kExitReportFailed;
    }
    return code;
  }

  TCommandLineReader& reader_;
  TTerminalUI ui_;
  TInterfaceScope scope_;
  TProgressLine progress_;
  std::mutex progressLock_;
  std::string report_;
  bool dryRun_;
  TModsScaner scanner_;
  std::uint16_t result_ = scDamaged;
  bool scanned_ = false;
  bool backupAsked_ = false;
  RBackupResult backup_;
  std::vector<RArchiveItem> backupItems_;
  bool deleted_ = false;
  RDeleteResult deletion_;
  std::optional<std::string> outputFailure_;  // the reason standard output failed
};

}  // namespace

int RunConsoleScan(TCommandLineReader& reader) { return TConsoleRun(reader).Run(); }

}  // namespace zelvar
