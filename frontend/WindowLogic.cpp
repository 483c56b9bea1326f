/*
 * Drives the main window without drawing it: commands and events change the settings, the known
 * client and the state, and Publish derives the rest and hands the state to the view. ScanFolder
 * and ScanFoundClient lead to RunScan, which does the slow work off the window's thread and keeps
 * its results in members; ShowScanResult turns them into a tree or a message. Cleanups and mod
 * actions ask first, run as jobs under the busy flag, and use the last scan or a new inventory.
 * While busy, commands are dropped, not queued.
 */
#include "frontend/WindowLogic.h"

#include "BuildConfig.h"
#include "RegionLinks.h"
#include "cleanup/CleanupRequest.h"
#include "cleanup/CleanupTexts.h"
#include "cleanup/ModActionTexts.h"
#include "cleanup/ModPackageReader.h"
#include "client/GameRunning.h"
#include "client/PathText.h"
#include "client/StartupSearch.h"
#include "client/WOTInfoReader.h"
#include "core/AsciiCase.h"
#include "core/FolderPath.h"
#include "core/Statistics.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "frontend/DesktopMessages.h"
#include "frontend/NodeMenu.h"
#include "frontend/RememberedClient.h"
#include "frontend/StatusLine.h"
#include "frontend/WindowControls.h"
#include "integrity/CheckUpdateServer.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "platform/WinePrefix.h"
#include "settings/BackupName.h"
#include "settings/ProgramVersion.h"

#include <atomic>
#include <ctime>
#include <utility>

namespace zelvar {
namespace {

// An empty path counts as missing, and anything found there counts as existing, so a folder that
// bears the archive's name is noticed too.
bool Exists(const std::string& path) { return !path.empty() && KindOfPathFollowing(path) != PathKind::Missing; }

// The folder part of a path in either form the path box shows (native, or the Windows
// form of a remembered path), with its separator.
std::string FolderOfShownPath(const std::string& path) { return ExtractFilePath(path, "/\\"); }

// Gathered when StartErrorHandler makes the handler, so the available memory is that of this
// moment. The processor's name and speed are asked for index 0 alone.
TErrorHandler::Facts SystemFacts() {
  return {{"Name", GetOSName()},
          {"Version", GetOSVersion()},
          {"Bits", GetOSBits()},
          {"Path", GetSystemRoot()},
          {"Language", GetSystemLanguageName()},
          {"Keyboard", GetKeyboardLanguage()},
          {"LangSep", GetDecimalSeparator()},
          {"UserType", GetUserType()},
          {"isAdmin", IsAdmin() ? "True" : "False"},
          {"CPUCount", std::to_string(GetCPUCount())},
          {"CPUName", GetCPUName(0)},
          {"CPUSpeed", GetCPUSpeed(0)},
          {"MemorySize", GetMemorySize()},
          {"AvailSize", GetAvailMemorySize()}};
}

TErrorHandler::Facts ProgramFacts() {
  return {{"Name", ExecutablePath()},
          {"Description", "Zelvar, the World of Tanks client keeper"},
          {"Version", ProgramVersionText()}};
}

// The executable's name followed by "_debug.log": beside a portable copy, else in the
// user's state folder.
std::string DefaultLogFile() {
  // With no known executable path the log still gets a name, zelvar_debug.log. The folder and the
  // name are joined as they are, so both folder functions have to end their result with a
  // separator.
  const std::string exe = ExecutablePath();
  const std::string name = exe.empty() ? std::string("zelvar") : FileNameOf(exe);
  return (IsPortableInstall() ? ExecutableDir() : StateDir()) + name + "_debug.log";
}

// Long work runs: the controls wait and commands are not taken, on every way out.
class TBusyScope {
 public:
  explicit TBusyScope(bool& busy) : busy_(busy), before_(busy) { busy_ = true; }
  // The earlier value is put back instead of false, so a scope opened inside another does not end
  // the outer one's busy time.
  ~TBusyScope() { busy_ = before_; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  bool& busy_;
  bool before_;
};

// The scan panel is up, and the window busy, for the whole scan on every way out.
class TScanScope {
 public:
  TScanScope(IWindowView& view, bool& busy, const TJobControl& job) : busy_(busy), view_(view) { view_.BeginScan(job); }
  ~TScanScope() { view_.EndScan(); }
  TScanScope(const TScanScope&) = delete;
  TScanScope& operator=(const TScanScope&) = delete;

 private:
  // Has to stay the first member: the flag is then set before the panel opens, and it falls only
  // after the destructor's body has closed the panel. The window therefore takes no command while
  // the panel is up.
  TBusyScope busy_;
  IWindowView& view_;
};

// Decides whether the scan made ahead can stand in for the one wanted now. An option that changes
// a scan's result has to be compared here, or a result made under other options would be taken.
bool SameScanOptions(const RScanOptions& a, const RScanOptions& b) {
  return a.ConnectToGameServer == b.ConnectToGameServer && a.DownloadExtendedList == b.DownloadExtendedList &&
         a.KeepPreferences == b.KeepPreferences && a.KeepXVMTokens == b.KeepXVMTokens &&
         a.SendStatistics == b.SendStatistics && a.Language == b.Language;
}

}  // namespace

// Besides setting the members, it gives the scanner its way to the update server. That callback
// holds this object, so the object has to outlive the scans; the destructor waits for the early
// one for that reason.
TWindowLogic::TWindowLogic(IWindowView& view, RRunContext& context, RBuildFeatures build)
    : view_(view), context_(context), build_(std::move(build)) {
  // Views read the language from the state before its first drawing.
  state_.Language = context_.Language;
  // Offline, every rescan would warn again: once per server and run, then the line under the tree.
  scanInputs_.CheckUpdateServer = [this](const RWOTInfo& client, const RLoadEvents& events) {
    CheckUpdateServer(
        client, context_.Server, context_.Language, events.OnLoadStart, events.OnLoadProgress, events.OnLoadFinish,
        [this, lesta = client.IsLesta](const std::string& server, bool reached) {
          // Asked on the scan's worker: the warning waits for the window's thread.
          if (serverNotice_.Answered(server, reached))
            offlineWarning_ = PublisherText(sServerDownloadFailed, lesta, context_.Language);
        },
        events.StopRequested);
    // The answer also stays in context_.Server, where RunScan later puts the version matched
    // against the client.
    return context_.Server;
  };
}

// An empty name means the default settings file. The loaded language and debug mode go through
// their setters, since these also carry the values to the window state and to an error handler
// that already runs.
void TWindowLogic::LoadSettings(const std::string& fileName) {
  settings_ = std::make_unique<TSettings>(fileName.empty() ? DefaultSettingsFileName() : fileName, context_.Settings,
                                          context_.Language);
  settings_->Load();
  SetLanguage(context_.Language);
  SetDebugMode(context_.Settings.DebugMode);
  if (context_.Settings.SendStatistics) {
    Statistics().SendEvent("Application", "Run", GetOSName(), -1);
    Statistics().SendScreenView("MainWindow");
  }
}

// Does nothing before LoadSettings. A failed write is shown to the user and then dropped, so that
// it does not keep the window from closing.
void TWindowLogic::Closing() {
  if (!settings_) return;
  try {
    settings_->Save();
  } catch (const ESettingsWriteError& e) {
    UI().ShowError(e.what());
  }
}

// The early scan works on members of this object, so its thread has to be joined before they are
// destroyed; a std::thread destroyed while joinable would also end the program. The stop request
// goes first to shorten the wait.
TWindowLogic::~TWindowLogic() {
  programUpdate_.reset();
  // Nobody waits for the start's scan any more.
  scanJob_.RequestStop();
  if (ahead_.joinable()) ahead_.join();
  if (errorHandler_) errorHandler_->SetActive(false);
}

void TWindowLogic::StartErrorHandler(const std::string& logFile) {
  errorHandler_ =
      std::make_unique<TErrorHandler>(logFile.empty() ? DefaultLogFile() : logFile, SystemFacts(), ProgramFacts());
  errorHandler_->Language = context_.Language;
  errorHandler_->SetActive(true);
}

// The setting is read back from the handler, so the window's caption and the menu item show the
// mode in force, not the one asked for. Before the handler exists, only the setting is kept.
void TWindowLogic::SetDebugMode(bool on) {
  context_.Settings.DebugMode = on;
  if (!errorHandler_) return;
  errorHandler_->SetDebugMode(on);
  context_.Settings.DebugMode = errorHandler_->DebugEnabled;
}

void TWindowLogic::SetLanguage(std::uint16_t language) {
  context_.Language = language;
  state_.Language = language;
  if (errorHandler_) errorHandler_->Language = language;
}

// Finds and shows the client without scanning it. The search is told whether the settings were
// loaded and are not mere defaults. The result tells Start whether a scan can follow, and csKnown
// marks a client that was found but not yet scanned.
bool TWindowLogic::FindClientAtStart() {
  const RStartupSearch found =
      SearchClientAtStartup(context_.Settings, settings_ && !settings_->DefaultsUsed(), context_.Client);
  RememberClient(context_.Settings, context_.Client, found.ShownPath);
  ShowClientPath(found.ShownPath);
  clientState_ = found.ReadyToScan ? csKnown : csNoClient;
  return found.ReadyToScan;
}

void TWindowLogic::ShowStatus(TextId text) { ShowTree(StatusTree(Text(text, context_.Language))); }

// The revision rises with each tree shown, status messages included, so a view can tell a replaced
// tree from one in which only checks changed; those raise ChecksRevision instead.
void TWindowLogic::ShowTree(TScanTree tree) {
  state_.Tree = std::move(tree);
  ++state_.TreeRevision;
  Publish();
}

void TWindowLogic::ShowClientPath(const std::string& path) {
  shownPath_ = path;
  // The field shows the end of a long path; the hint the whole of it.
  state_[TControl::ClientPath].Caption = path;
  state_[TControl::ClientPath].Hint = path;
  Publish();
}

// Derives what depends on other members (caption, space bar, prompt, control states) and draws the
// result. Callers change the members first and publish afterwards; a change without a publish
// stays unseen until the next one.
void TWindowLogic::Publish() {
  state_.ClientState = clientState_;
  state_.Language = context_.Language;
  state_.Caption = Caption();
  state_[TControl::BackupFile].Caption = backupFile_;
  state_[TControl::BackupFile].Hint = backupFile_;
  state_.Space = SpaceBarOf(state_.Tree, context_.Settings, context_.Language);
  state_.PromptText = Text(sPathHint, context_.Language);
  // While busy, the controls keep the states they had when the work began, so they do not follow a
  // half-finished scan. That is why the scan functions publish once more after their scope has
  // ended.
  if (!state_.Busy) FillControls(state_, States(state_.Tree, backupFile_), context_.Settings, build_);
  view_.Draw(state_);
}

// Has three outcomes: with the startup scan switched off, the prompt asks for a path; with a
// client found, a scan is due; otherwise the window says that no client was found. The result
// tells the caller whether the start timer has a scan to begin.
bool TWindowLogic::Start(const std::string& settingsFile) {
  LoadSettings(settingsFile);
  backupFile_ = context_.Settings.BackupFileName;
  const bool ready = FindClientAtStart();
  ShowTree({});
  startScan_ = false;
  if (!context_.Settings.ScanOnStartup) {
    state_.PathPrompt = true;
  } else if (ready) {
    startScan_ = true;
    ScanAheadOfStart();
  } else {
    ShowStatus(sClientNotFound);
  }
  Publish();
  return startScan_;
}

// The flag is cleared even when the window is busy, so a timer that fires during other work gives
// up the start's scan instead of putting it off.
void TWindowLogic::StartTimerFired() {
  // Work begun before the timer (a scan, a cleanup) runs on the same scanner: the start's
  // scan is not started beside it; a scan begun first was the start's scan.
  if (!std::exchange(startScan_, false) || state_.Busy) return;
  state_.PathPrompt = false;
  ScanFoundClient();
  Publish();
}

void TWindowLogic::Tick() {
  if (!state_.Busy) Publish();
}

// False keeps the window open. When idle, the window's place goes into the settings before Closing
// writes them; the normal rectangle is kept for a maximized window as well, so that its former
// size is not lost.
bool TWindowLogic::CloseRequested(const RWindowPlace& place) {
  if (state_.Busy) {
    // A scan stops at its next entry; other work cannot be left half done.
    closeAsked_ = true;
    scanJob_.RequestStop();
    return false;
  }
  RSettingsGlobals& s = context_.Settings;
  s.WindowLeft = place.Normal.Left;
  s.WindowTop = place.Normal.Top;
  s.WindowWidth = place.Normal.Width;
  s.WindowHeight = place.Normal.Height;
  s.WindowMaximized = place.Maximized;
  Closing();
  return true;
}

// A width or height of zero or less counts as no kept place, and the caller gets no value.
// Otherwise the rectangle goes through PlaceKeptWindow with the present work areas, since the
// screens may have changed since it was saved.
std::optional<RWindowPlace> TWindowLogic::KeptPlace(const std::vector<RPlaceRect>& workAreas, int minimumWidth,
                                                    int minimumHeight) const {
  const RSettingsGlobals& s = context_.Settings;
  if (s.WindowWidth <= 0 || s.WindowHeight <= 0) return std::nullopt;
  return RWindowPlace{PlaceKeptWindow({s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight}, workAreas,
                                      minimumWidth, minimumHeight),
                      s.WindowMaximized};
}

bool TWindowLogic::ChecksProgramUpdate() const {
  return context_.Settings.AutoCheckUpdate && !WhyUnavailable(build_, &RSettingsGlobals::AutoCheckUpdate);
}

void TWindowLogic::MakeProgramUpdate(std::function<void(std::function<void()>)> post,
                                     std::function<void()> closeWindow) {
  programUpdate_ =
      std::make_unique<TWebUpdate>(build::kBuildNumber, build::kUpdateBaseURL, "Zelvar.upd", "UpdateInfo_ru.upd",
                                   "UpdateInfo_en.upd", context_.Language, std::move(post));
  programUpdate_->OnCloseRequested = std::move(closeWindow);
}

void TWindowLogic::StartProgramUpdate() {
  if (programUpdate_) programUpdate_->Start();
}

void TWindowLogic::StopProgramUpdate() { programUpdate_.reset(); }

// A node number outside the tree is ignored, as is a click while busy. An empty answer from Toggle
// means that nothing changed, so neither the revision nor the drawing moves.
void TWindowLogic::ToggleNode(int node) {
  if (state_.Busy || node < 0 || node >= static_cast<int>(state_.Tree.Nodes.size())) return;
  if (state_.Tree.Toggle(node, context_.Settings).empty()) return;
  ++state_.ChecksRevision;
  Publish();
}

void TWindowLogic::SetNodeState(int node, TCheckState state) {
  if (state_.Busy || node < 0 || node >= static_cast<int>(state_.Tree.Nodes.size())) return;
  if (state_.Tree.SetState(node, state, context_.Settings).empty()) return;
  ++state_.ChecksRevision;
  Publish();
}

void TWindowLogic::DropFile(const std::string& path) {
  if (state_.Busy) return;
  state_.PathPrompt = false;
  // Drawn once before the scan, so the prompt is gone while the dropped path is worked on.
  Publish();
  DropPath(path);
  Publish();
}

// Controls whose change does more than store one bool are handled before the general case.
// RememberClient has a row behind SettingOf as well, so testing it later would skip
// RememberToggled. A control without a setting is ignored; drawing is left to Command.
void TWindowLogic::SetOption(TControl control, bool on) {
  RSettingsGlobals& s = context_.Settings;
  if (control == TControl::KeepPreferences) {
    // One box for both: the preferences and XVM's tokens stay or go together.
    s.KeepPreferences = on;
    s.KeepXVMTokens = on;
  } else if (control == TControl::DebugMode) {
    SetDebugMode(on);
  } else if (control == TControl::RememberClient) {
    RememberToggled(on);
  } else if (bool RSettingsGlobals::*setting = SettingOf(control)) {
    s.*setting = on;
  }
}

void TWindowLogic::AskClientFile() {
  const std::optional<std::string> chosen = view_.AskFile(ClientFileQuestion(shownPath_));
  if (!chosen) return;
  state_.PathPrompt = false;
  ChooseClient(*chosen);
}

void TWindowLogic::AskBackupFile() {
  if (const std::optional<std::string> chosen = view_.AskFile(BackupFileQuestion(backupFile_)))
    backupFile_ = ChooseBackupFile(*chosen);
}

// The tables for compression levels and regions are asked first, then the named commands, and
// whatever is left is taken as a check box. The meaning of argument depends on the control: a node
// of the tree for the package items and CarryOverMods, on or off for a box.
void TWindowLogic::Command(TControl control, int argument) {
  if (state_.Busy) return;
  if (const std::optional<std::uint8_t> level = CompressLevelOf(control)) {
    context_.Settings.BackupCompressRatio = *level;
  } else if (const std::optional<int> region = RegionOf(control)) {
    OpenDownload(regionMenu_, *region);
  } else {
    switch (control) {
      case TControl::LanguageRussian: SetLanguage(1); break;
      case TControl::LanguageEnglish: SetLanguage(0); break;
      case TControl::SettingsMenu: CompressItem(context_.Settings); break;
      case TControl::ChooseClient: AskClientFile(); break;
      case TControl::ChooseBackupFile: AskBackupFile(); break;
      case TControl::BackupNow: BackupNow(); break;
      case TControl::Scan:
        state_.PathPrompt = false;
        Publish();
        ScanShownClient();
        break;
      case TControl::Delete: DeleteChecked(state_.Tree); break;
      case TControl::GameCenter: state_.Close = StartGameCenter(); break;
      case TControl::HomeSite: OpenHomePage(); break;
      // A download item only notes which set of addresses is meant; the region item chosen next
      // completes the command through OpenDownload.
      case TControl::DownloadClient: regionMenu_ = 0; break;
      case TControl::DownloadWGCheck: regionMenu_ = 1; break;
      case TControl::OpenBackupFolder: OpenBackupFolder(backupFile_); break;
      case TControl::OpenGameFolder: OpenGameFolder(); break;
      case TControl::OpenModsFolder: OpenModsFolder(); break;
      case TControl::OpenResModsFolder: OpenResModsFolder(); break;
      case TControl::SafeModeOn: RunModAction(EModAction::DisableAll); break;
      case TControl::SafeModeOff: RunModAction(EModAction::EnableAll); break;
      // From the open menu the argument is no node of a stale folder: the newest one goes.
      case TControl::CarryOverMods:
        RunModAction(EModAction::CarryOver, {}, StaleVersionOf(state_.Tree, argument));
        break;
      case TControl::DisableMod:
      case TControl::EnableMod: RunPackageCommand(control, argument); break;
      default: SetOption(control, argument != 0); break;
    }
  }
  Publish();
}

// Uses the time until the start timer fires to scan already. A scan that needs the network is left
// to the timer. The client, options and library path are copied into the thread, and the results
// go to members of their own that are read only after the join.
void TWindowLogic::ScanAheadOfStart() {
  const RScanOptions options = ScanOptionsFrom(context_.Settings, context_.Language);
  if (ahead_.joinable() || options.ConnectToGameServer || options.DownloadExtendedList) return;
  aheadOptions_ = options;
  scanJob_.Reset();
  aheadDone_ = false;
  aheadFailure_ = nullptr;
  serverNotice_.NotAsked();
  ahead_ = std::thread([this, client = context_.Client, options, library = context_.SevenZipLibrary] {
    // An exception that left the thread's function would end the program, so it is kept for
    // TakeScanAhead to throw again on the window's thread.
    try {
      ScanOnWorker(client, options, library, aheadScan_, aheadInventory_);
    } catch (...) {
      aheadFailure_ = std::current_exception();
    }
    // Set last, after the results or the failure, so whoever is woken by it finds them complete.
    aheadDone_ = true;
    aheadDone_.notify_all();
  });
}

// True only for the call that joined the thread. Events of the window can be handled during the
// wait, and one of them may finish the same scan, so joinable is asked again before the join;
// joining twice would throw.
bool TWindowLogic::FinishScanAhead() {
  if (!ahead_.joinable()) return false;
  view_.RunOffWindowThread([this] { aheadDone_.wait(false); });
  if (!ahead_.joinable()) return false;
  ahead_.join();
  return true;
}

// Hands over the early scan if it was made with the options wanted now; false tells RunScan to
// scan itself, and code is then untouched. A language switched before the timer fired is such a
// difference, as the inventory was read for the old one.
bool TWindowLogic::TakeScanAhead(const RScanOptions& options, std::uint16_t& code) {
  if (!ahead_.joinable()) return false;
  if (!SameScanOptions(options, aheadOptions_)) {
    DropScanAhead();
    return false;
  }
  if (!FinishScanAhead()) return false;
  // A failed scan ends here as it would have under the panel.
  if (aheadFailure_) std::rethrow_exception(std::exchange(aheadFailure_, nullptr));
  scan_ = std::exchange(aheadScan_, {});
  inventory_ = std::exchange(aheadInventory_, {});
  code = scan_.Code;
  return true;
}

// Waits for the early scan and forgets its results and its failure. It is called ahead of work
// that scans another folder or changes files, so that no scan runs beside that work.
void TWindowLogic::DropScanAhead() {
  // A scan of its own follows.
  if (!FinishScanAhead()) return;
  aheadFailure_ = nullptr;
  aheadScan_ = {};
  aheadInventory_ = {};
}

// Serves the early scan and the one under the panel; the caller says where the results go. The
// inventory runs the given function as its scan part and learns from it whether the scan can be
// used.
void TWindowLogic::ScanOnWorker(const RWOTInfo& client, const RScanOptions& options, const std::string& library,
                                RScanOutcome& scan, RModInventory& inventory) {
  // A scan that fails leaves no earlier result for the actions.
  scan = {};
  inventory = {};
  // The packages are read while the scan walks; the inventory is wanted also when nothing
  // else was found: safe mode may have set every mod aside.
  inventory = InventoryBesideScan(client, TSevenZipPackageReader(library), options.Language, [&] {
    scan = ScanClient(client, options, scanInputs_, scanJob_);
    // A scan that found nothing still counts as usable here; only a damaged client or a stop does
    // not. The pointer leads into scan, which therefore has to stay in place until the inventory
    // is done.
    return RScannedForInventory{scan.Code != scDamaged && scan.Code != scStopped, &scan.Mods.ResModsFolder};
  });
}

// Any code but scFound empties scanTree_, so no tree of an earlier scan is left in it.
void TWindowLogic::BuildScanTree() {
  scanTree_ = scan_.Code == scFound
                  ? BuildTree(scan_.Mods, inventory_, context_.Client, context_.Settings, context_.Language)
                  : TScanTree{};
}

// Takes the early result if it fits or else scans, and then does what belongs on the window's
// thread: the warnings, the server's answer, the tree and the status line. Showing the result is
// left to ShowScanResult. scan_ stays behind as the basis for planning and running later cleanups.
std::uint16_t TWindowLogic::RunScan() {
  std::uint16_t code = scDamaged;
  // Client and options are copied, so the worker does not read settings that the window's thread
  // may change meanwhile.
  const RWOTInfo client = context_.Client;
  const RScanOptions options = ScanOptionsFrom(context_.Settings, context_.Language);
  if (!TakeScanAhead(options, code)) {
    serverNotice_.NotAsked();
    // Has to come before the test of closeAsked_, or it would wipe out the stop requested there.
    scanJob_.Reset();
    // A close asked while the client was read stops this scan too.
    if (closeAsked_) scanJob_.RequestStop();
    view_.RunOffWindowThread(
        [&, library = context_.SevenZipLibrary] { ScanOnWorker(client, options, library, scan_, inventory_); });
    code = scan_.Code;
  }
  // The text is taken out of the member before the message is shown, so it cannot be shown a
  // second time.
  if (!offlineWarning_.empty()) UI().ShowWarning(std::exchange(offlineWarning_, {}));
  // The answer as matched against this client, for the server window and the repair text.
  if (scan_.ServerAsked) context_.Server = scan_.Server;
  // ListsMismatched is reached only when there is a warning to give, because calling it also sets
  // the line about mismatched lists.
  if (!scan_.ServerWarning.empty() && serverNotice_.ListsMismatched()) UI().ShowWarning(scan_.ServerWarning);
  // The tree, with the packages and stale folders the inventory found, is built from the
  // selections of this moment on the window's thread: the workers write nothing it reads.
  BuildScanTree();
  const RStatusLine line = StatusLineOf(serverNotice_.StatusLine(context_.Language), inventory_, context_.Language);
  state_[TControl::StatusLine].Caption = line.Caption;
  state_[TControl::StatusLine].Hint = line.Hint;
  state_[TControl::StatusLine].Visible = !line.Caption.empty();
  return code;
}

// A stopped scan and a damaged client both end as csNoClient, so the rules treat them as if no
// client were there. A code other than the three tested counts as damaged.
void TWindowLogic::ShowScanResult(std::uint16_t code) {
  if (code == scFound) {
    clientState_ = csFound;
    ShowTree(std::exchange(scanTree_, {}));
  } else if (code == scNothingFound) {
    clientState_ = csNothingFound;
    ShowStatus(sNoModsFound);
  } else if (code == scStopped) {
    clientState_ = csNoClient;
    ShowStatus(sScanStopped);
  } else {
    clientState_ = csNoClient;
    ShowStatus(sClientCorrupted);
  }
}

// Reads the client anew from the folder and scans it, where ScanFoundClient takes the one already
// in the context. The caller sets the shown path beforehand, since RememberClient uses it.
void TWindowLogic::ScanFolder(const std::string& folder) {
  // This scan is the start's scan: the start timer, firing while the scan ahead is waited
  // for, does not begin another inside it.
  startScan_ = false;
  closeAsked_ = false;
  // Has to come before the client changes: the early result belongs to the former client, and
  // RunScan, which compares only the options, would take it for the new one.
  DropScanAhead();
  clientState_ = csNoClient;
  ShowTree({});
  {
    TScanScope scope(view_, state_.Busy, scanJob_);
    RWOTInfo client;
    view_.RunOffWindowThread([&] { client = GetWOTInfo(folder); });
    context_.Client = client;
    RememberClient(context_.Settings, client, shownPath_);
    // The version file decides whether the folder holds a client; without it there is nothing to
    // scan, though the context already holds what was read.
    if (!FileExists(client.VersionXML)) {
      ShowStatus(sClientNotFound);
    } else {
      ShowScanResult(RunScan());
    }
  }
  // The controls follow the scan's end.
  Publish();
}

// Scans the client found at the start. The early scan is not dropped here, because it was made for
// this very client and RunScan can take it.
void TWindowLogic::ScanFoundClient() {
  startScan_ = false;
  closeAsked_ = false;
  clientState_ = csNoClient;
  {
    TScanScope scope(view_, state_.Busy, scanJob_);
    ShowScanResult(RunScan());
  }
  Publish();
}

const RWOTInfo& TWindowLogic::Client() const { return context_.Client; }

std::string TWindowLogic::ShownFolder() const { return FolderOfShownPath(shownPath_); }
void TWindowLogic::ScanShownClient() { ScanFolder(ShownFolder()); }

void TWindowLogic::ChooseClient(const std::string& exe) {
  ShowClientPath(exe);
  ScanFolder(FolderOfShownPath(exe));
}

// Dropping /games/wot/readme.txt gives the folder /games/wot/ and the shown path
// /games/wot/WorldOfTanks.exe, whether or not that program exists; ScanFolder then finds out if a
// client is there.
void TWindowLogic::DropPath(const std::string& dropped) {
  const std::string path = PathFromUser(dropped);
  // A dropped folder is taken as the client folder itself; of a file, its folder.
  const std::string folder = IncludeTrailingSeparator(DirectoryExists(path) ? path : FolderOfShownPath(path));
  ShowClientPath(folder + "WorldOfTanks.exe");
  ScanFolder(folder);
}

std::string TWindowLogic::ChooseBackupFile(const std::string& chosen) {
  std::string name = PathFromUser(chosen);
  if (!SameTextAscii(ExtractFileExt(name), ".zip")) name += ".zip";
  context_.Settings.BackupFileName = name;
  context_.Settings.BackupNameChosen = true;
  context_.Settings.BackupFolder = FolderOfShownPath(name);
  return name;
}

// Switching it on stores the path at once instead of at the next scan, with the shown path as a
// fallback when none is located. Switching it off leaves the stored path alone.
void TWindowLogic::RememberToggled(bool on) {
  context_.Settings.SaveSelectedClientPath = on;
  if (!on) return;
  const std::string located = RememberedClientPath(context_.Client, shownPath_);
  context_.Settings.GameFileName = located.empty() ? shownPath_ : located;
}

RActionStates TWindowLogic::States(const TScanTree& shown, const std::string& backupFile) const {
  RWindowFacts facts;
  facts.ClientState = clientState_;
  facts.AnythingChecked = AnythingChecked(shown);
  facts.TreeNodes = shown.Nodes.size();
  facts.Client = context_.Client;
  facts.BackupFile = backupFile;
  facts.ServerData = !context_.Server.Error;
  facts.Language = context_.Language;
  facts.Build = build_;
  return ActionStates(facts, context_.Settings);
}

void TWindowLogic::Open(const std::string& target) {
  if (target.empty()) return;
  if (!view_.HandToDesktop(target)) UI().ShowError(OpenFailureText(target, context_.Language));
}

void TWindowLogic::OpenGameFolder() { Open(GameFolderToOpen(context_.Client)); }
void TWindowLogic::OpenModsFolder() { Open(ModsFolderToOpen(context_.Client)); }
void TWindowLogic::OpenResModsFolder() { Open(ResModsFolderToOpen(context_.Client)); }
void TWindowLogic::OpenBackupFolder(const std::string& backupFile) { Open(BackupFolderOf(backupFile)); }
void TWindowLogic::OpenHomePage() { Open(build_.HomePage); }

// The tag comes from the download item pressed before: 0 means the client installer, 1 means
// WGCheck. An unknown region returns before the address tables are indexed with it.
void TWindowLogic::OpenDownload(int tag, int region) {
  const char* code = RegionCode(region);
  if (code == nullptr) return;
  if (tag == 0) {
    if (context_.Settings.SendStatistics) Statistics().SendEvent("Download WOTClient", "Run", code, -1);
    Open(build::kInstallerURLs[region]);
  } else if (tag == 1) {
    if (context_.Settings.SendStatistics) Statistics().SendEvent("Download WGCheck", "Run", code, -1);
    Open(build::kWGCheckURLs[region]);
  }
}

// The first program that fits the client and exists on disk wins, with the launcher of a flat
// client ahead of the publisher's Game Center. Command stores the result as the wish to close, so
// false, also after an error, keeps the window open.
bool TWindowLogic::StartGameCenter() {
  const RWOTInfo& client = context_.Client;
  if (context_.Settings.SendStatistics)
    Statistics().SendEvent(client.IsLesta ? "LG Game Center" : "WG Game Center", "Run", {}, -1);
  std::string program;
  if (client.FlatLayout && FileExists(client.LauncherExe))
    program = client.LauncherExe;
  else if (client.IsLesta && FileExists(client.LGCExe))
    program = client.LGCExe;
  else if (client.IsWargaming && FileExists(client.WGCExe))
    program = client.WGCExe;
  if (program.empty()) return false;
  // Game Center may live in a prefix of its own.
  std::string prefix = WinePrefixHolding(program);
  if (prefix.empty()) prefix = client.WinePrefix;
  if (!view_.LaunchProgram(program, prefix)) {
    UI().ShowError(StartFailureText(program, context_.Language));
    return false;
  }
  // The launcher takes over and the window closes; its settings are saved as at any close.
  return true;
}

// Writes the level of the marked item back into the settings, so the mark and the level a backup
// uses agree even when the settings held a ratio that is not offered.
int TWindowLogic::CompressItem(RSettingsGlobals& settings) {
  const int item = CompressionMenuItem(settings.BackupCompressRatio);
  settings.BackupCompressRatio = kOfferedCompressionLevels[item];
  return item;
}

RCleanupRequest TWindowLogic::CleanupRequest(const RWOTInfo& client, const TCategorySet& deleted,
                                             const TCategorySet& archived) const {
  const RSettingsGlobals& s = context_.Settings;
  // Made once per action, so the question and the run name the same file; a default name
  // is of this moment and must never replace a file, a chosen one may after a question.
  const RWantedBackup wanted = WantedBackupFile(s, LocalDateTimeStamp(static_cast<long long>(std::time(nullptr))));
  RCleanupRequest request = CleanupRequestFrom(s, client, context_.Server, deleted, archived, wanted);
  request.LibraryPath = context_.SevenZipLibrary;
  return request;
}

// Plans with a copy in which overwriting is already confirmed, so a refusal that is left is not
// one the user could lift by agreeing. The real request gets the confirmation only after a yes.
// False means that the action has to end here.
bool TWindowLogic::ConfirmArchive(RCleanupRequest& request, const std::string& planText) {
  RCleanupRequest asked = request;
  asked.OverwriteConfirmed = true;
  const RArchiveTarget target = PlanCleanup(scan_.Mods, asked).Archive;
  if (!target.Refusal.empty()) {
    RCleanupResult refused;
    refused.Backup.Message = target.Refusal;
    UI().ShowError(BackupFailedText(refused, request.Deletes(), context_.Language));
    return false;
  }
  if (!request.ArchiveNamed || !Exists(target.Path)) return true;
  const std::string& question = Text(sOverwriteBackup, context_.Language);
  // With a plan given, one question covers both the overwriting and what will be deleted; an empty
  // plan leaves the bare question.
  if (UI().Ask(planText.empty() ? question : question + "\n\n" + planText, Buttons::YesNo) != Answer::Yes) return false;
  request.OverwriteConfirmed = true;
  return true;
}

// Runs up to two jobs, the backup and then the deletion. BackUpForCleanup decides whether the
// second one follows, so files can be kept when their backup did not succeed; without a backup the
// deletion starts at once.
RCleanupResult TWindowLogic::RunCleanup(const RCleanupRequest& request) {
  const TBusyScope busy(state_.Busy);
  job_.Reset();
  RCleanupResult result;
  bool deleteNext = request.Deletes();
  if (request.Backup) {
    job_.Begin(JobPhase::Compressing);
    view_.RunJob(job_, [&] {
      deleteNext = BackUpForCleanup(scan_.Mods, request, job_, result);
      return result.Backup.Ok;
    });
  }
  if (!deleteNext) return result;
  job_.Begin(JobPhase::Deleting);
  view_.RunJob(job_, [&] {
    DeleteForCleanup(scan_.Mods, request, job_, result);
    return true;
  });
  return result;
}

// True lets DeleteChecked scan again; false means the cleanup was stopped with nothing deleted or
// its backup failed. A deletion error is shown but still gives true, since part of the files may
// be gone.
bool TWindowLogic::ReportCleanup(const RCleanupResult& result, bool deleting, bool dryRun) {
  if (!result.Deleted && result.Stopped()) {
    UI().ShowInfo(Text(sStoppedNothingDeleted, context_.Language));
    return false;
  }
  if (result.BackupFailed()) {
    UI().ShowError(BackupFailedText(result, deleting, context_.Language));
    return false;
  }
  if (result.Deleted && result.Deletion.Error) UI().ShowError(result.Deletion.Message);
  // A dry run must not put its archive path into the backup box, as no such file was made.
  if (!dryRun && !result.ArchivePath.empty()) {
    backupFile_ = result.ArchivePath;
    Publish();
  }
  const std::string summary = SummaryText(result, dryRun, context_.Language);
  const std::vector<TSummaryAction> actions = SummaryActions(result, dryRun);
  if (actions.empty()) {
    if (!summary.empty()) UI().ShowInfo(summary);
    return true;
  }
  std::vector<std::string> captions;
  captions.reserve(actions.size());
  for (const TSummaryAction action : actions)
    captions.emplace_back(
        Text(action == TSummaryAction::Restore ? sRestoreAction : sOpenFolderAction, context_.Language));
  const int chosen = UI().ShowInfoWithActions(summary, captions);
  // A negative choice means that no action was picked; any other is an index into actions, whose
  // order the captions follow.
  if (chosen < 0) return true;
  if (actions[static_cast<std::size_t>(chosen)] == TSummaryAction::Restore)
    view_.OpenRestore(result.ArchivePath);
  else
    OpenBackupFolder(result.ArchivePath);
  return true;
}

// Goes from the checks to a request, a plan, the user's consent, the run and a new scan. Each
// refusal on the way returns before a file is touched. Checked categories that cannot be archived
// are deleted without a copy, since the archive set is cut down to the archivable ones.
void TWindowLogic::DeleteChecked(const TScanTree& shown) {
  DropScanAhead();
  const RWOTInfo client = context_.Client;
  const TCategorySet checked = CheckedCategories(shown);
  RCleanupRequest request = CleanupRequest(client, checked, checked & ArchivableCategories());
  // The stale folders and packages checked on their own go too, backed up like their category.
  RCheckedModParts parts = CheckedModParts(shown);
  request.Folders = std::move(parts.Folders);
  request.Files = std::move(parts.Files);
  // Nothing of a client goes while its game runs, as in the console.
  if (const std::string running = GameRunningMessage(client, context_.Language); !running.empty()) {
    UI().ShowError(running);
    return;
  }
  // One question that names what goes, and where the archive goes.
  const std::string plan = PlanText(PlanCleanup(scan_.Mods, request), false, context_.Language);
  if (!request.Backup) {
    if (UI().Ask(Text(sDeleteChecked, context_.Language) + "\n\n" + plan, Buttons::YesNo) != Answer::Yes) return;
  } else if (request.ArchiveNamed && Exists(request.Archive)) {
    if (!ConfirmArchive(request, plan)) return;
  } else {
    const std::string& question = Text(sBackupBeforeDelete, context_.Language);
    // Yes backs up and deletes, No deletes without a backup, and Cancel does neither.
    const Answer answer = UI().Ask(question + "\n\n" + plan, Buttons::YesNoCancel);
    if (answer == Answer::Cancel) return;
    request.Backup = answer == Answer::Yes;
    if (request.Backup && !ConfirmArchive(request, {})) return;
  }
  if (!ReportCleanup(RunCleanup(request), true, request.DryRun)) return;
  ScanShownClient();
}

// Passes an empty set of categories to delete and takes those to archive from the backup options,
// not from the checks in the tree. The backup is switched on whatever the settings say, and no
// scan follows, because the client stays as it was.
void TWindowLogic::BackupNow() {
  DropScanAhead();
  if (UI().Ask(Text(sBackupByOptions, context_.Language), Buttons::YesNo) != Answer::Yes) return;
  const RWOTInfo client = context_.Client;
  RCleanupRequest request = CleanupRequest(client, {}, BackupSetFromOptions(context_.Settings));
  request.Backup = true;
  if (!ConfirmArchive(request, {})) return;
  ReportCleanup(RunCleanup(request), false, request.DryRun);
}

// A node without a package does nothing. The path is copied into a string of its own, since the
// rescan at the end of RunModAction replaces the tree while the call is still running.
void TWindowLogic::RunPackageCommand(TControl control, int node) {
  const RModPackage* package = CurrentPackageOf(state_.Tree, node);
  if (package == nullptr) return;
  // Its path names this package alone, as the tree shows it, even where another has its id.
  RunModAction(control == TControl::DisableMod ? EModAction::Disable : EModAction::Enable, std::string(package->File));
}

void TWindowLogic::RunModAction(EModAction action, const std::string& id, const std::string& fromVersion) {
  DropScanAhead();
  const RWOTInfo client = context_.Client;
  if (client.ClientPath.empty()) return;
  if (const std::string running = GameRunningMessage(client, context_.Language); !running.empty()) {
    UI().ShowError(running);
    return;
  }
  // The inventory is read again instead of taken from the last scan, so the plan fits the files as
  // they are now. The same inventory goes to the run, which keeps the question and the action in
  // step.
  const RModInventory inventory =
      InventoryMods(client, TSevenZipPackageReader(context_.SevenZipLibrary), context_.Language);
  const RSettingsGlobals& s = context_.Settings;
  RModActionRequest request;
  request.Client = client;
  request.Action = action;
  request.Id = id;
  request.FromVersion = fromVersion;
  const RWantedBackup wanted = WantedBackupFile(s, LocalDateTimeStamp(static_cast<long long>(std::time(nullptr))));
  request.Archive = wanted.Path;
  request.ArchiveNamed = wanted.Named;
  request.BackupLevel = s.BackupCompressRatio;
  request.LibraryPath = context_.SevenZipLibrary;
  request.Language = context_.Language;
  const RModActionPlan plan = PlanModAction(inventory, request);
  if (!plan.Error.empty()) {
    UI().ShowError(plan.Error);
    return;
  }
  // With nothing to move, the refusals are put into an otherwise empty result, so the same
  // function words them as after a real run.
  if (plan.Moves.empty()) {
    RModActionResult nothing;
    nothing.Plan = plan;
    nothing.Refused = plan.Refused;
    UI().ShowInfo(ModActionText(nothing, false, context_.Language));
    return;
  }
  if (UI().Ask(ModActionQuestion(plan, request.Archive, context_.Language), Buttons::YesNo) != Answer::Yes) return;
  // A chosen archive that exists is replaced only after the same question as a cleanup's.
  if (request.ArchiveNamed && Exists(request.Archive)) {
    if (UI().Ask(Text(sOverwriteBackup, context_.Language), Buttons::YesNo) != Answer::Yes) return;
    request.OverwriteConfirmed = true;
  }
  RModActionResult result;
  {
    const TBusyScope busy(state_.Busy);
    job_.Reset();
    job_.Begin(JobPhase::Compressing);
    view_.RunJob(job_, [&] {
      // The namespace is spelled out to call the free function; the bare name would find this
      // method.
      result = zelvar::RunModAction(inventory, request, job_);
      return result.Backup.Ok;
    });
  }
  if (result.Stopped) {
    UI().ShowInfo(Text(sStoppedNothingMoved, context_.Language));
    return;
  }
  if (result.BackupFailed()) {
    UI().ShowError(TextWith(sModsBackupFailed, context_.Language, {result.Backup.Message}));
    return;
  }
  // An action that made no archive leaves the backup box as it was.
  if (!result.ArchivePath.empty()) backupFile_ = result.ArchivePath;
  UI().ShowInfo(ModActionText(result, false, context_.Language));
  ScanShownClient();
}

std::string TWindowLogic::Caption() const {
  return context_.Settings.DebugMode ? "Zelvar [" + Text(sDebugMode, context_.Language) + "]" : std::string("Zelvar");
}

}  // namespace zelvar
