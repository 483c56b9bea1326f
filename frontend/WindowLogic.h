// The main window's logic without widgets: which client it holds and in what state, the
// scans, what each action does and asks, and the enable rules of the state it is in.
// A window sends its controls here as commands and draws State() when IWindowView::Draw
// tells it to.
#pragma once

#include "cleanup/CleanupOperation.h"
#include "cleanup/ModActions.h"
#include "context/RunContext.h"
#include "diagnostics/ErrorHandler.h"
#include "frontend/BuildFeatures.h"
#include "frontend/ServerNotice.h"
#include "frontend/WindowPlacement.h"
#include "frontend/WindowRules.h"
#include "frontend/WindowState.h"
#include "frontend/WindowView.h"
#include "net/WebUpdate.h"
#include "scanner/ModInventory.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanTree.h"
#include "settings/CompressionLevel.h"
#include "settings/Settings.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zelvar {

// The window's place: its own area as it was, and whether it was maximised.
struct RWindowPlace {
  RPlaceRect Normal;
  bool Maximized = false;
};

class TWindowLogic {
 public:
  // The context is the run's: it outlives the logic, which reads and changes it.
  TWindowLogic(IWindowView& view, RRunContext& context, RBuildFeatures build = ThisBuild());
  ~TWindowLogic();
  TWindowLogic(const TWindowLogic&) = delete;
  TWindowLogic& operator=(const TWindowLogic&) = delete;

  // The error handler, first of all so that everything after it is covered (logFile
  // empty: the debug log's place on this machine).
  void StartErrorHandler(const std::string& logFile);
  TErrorHandler& ErrorHandler() { return *errorHandler_; }
  // Debug mode as asked, as far as the handler agrees; the settings follow the handler.
  void SetDebugMode(bool on);
  void SetLanguage(std::uint16_t language);

  // What the window draws.
  const RWindowState& State() const { return state_; }

  // The window opens: the settings file (empty: its default place), the client search and
  // what the tree shows first. True when the window is to run its start-up timer (250 ms),
  // whose end is StartTimerFired.
  bool Start(const std::string& settingsFile);
  void StartTimerFired();
  // A control clicked or set; argument is the new checked state of a box or item. Not
  // taken while long work runs.
  void Command(TControl control, int argument = 0);
  // The tree: a user's toggle of a node, and a state set with the cascade.
  void ToggleNode(int node);
  void SetNodeState(int node, TCheckState state);
  // A file or folder dropped on the window: its folder is scanned as the client.
  void DropFile(const std::string& path);
  // The refresh timer: the folders the enable rules test may come and go.
  void Tick();
  // The window asks to close: refused while long work runs, whose network waits end at
  // once then; otherwise its place is kept, the settings are written (Closing) and true.
  bool CloseRequested(const RWindowPlace& place);
  // Where the window opens: the place kept at its last close fitted to the screens' work
  // areas; none when no place was kept.
  std::optional<RWindowPlace> KeptPlace(const std::vector<RPlaceRect>& workAreas, int minimumWidth,
                                        int minimumHeight) const;
  // The program update check runs at start (asked, and possible in this build).
  bool ChecksProgramUpdate() const;
  // Makes the check (post runs a task on the window's thread; closeWindow ends the window
  // when the user chose to download), started by StartProgramUpdate from the window's
  // 250 ms timer; StopProgramUpdate before the window goes, so that its worker no longer
  // reaches it.
  void MakeProgramUpdate(std::function<void(std::function<void()>)> post, std::function<void()> closeWindow);
  void StartProgramUpdate();
  void StopProgramUpdate();

  int ClientState() const { return clientState_; }
  // What the client path box shows: the text the client was found by or chosen as.
  const std::string& ShownPath() const { return shownPath_; }
  // Its folder, with the separator, in either form the box may show.
  std::string ShownFolder() const;
  // Where the scans read from besides the client (tests set its seams).
  RScanInputs& ScanInputs() { return scanInputs_; }
  // The last scan's result, and the inventory of its mods (none when it found nothing).
  const RScanOutcome& LastScan() const { return scan_; }
  const RModInventory& Inventory() const { return inventory_; }
  // The located client (native paths), and the folder of the archive name shown.
  const RWOTInfo& Client() const;
  std::string ShownBackupFolder() const { return BackupFolderOf(backupFile_); }
  RRunContext& Context() { return context_; }
  const RRunContext& Context() const { return context_; }
  const RBuildFeatures& Build() const { return build_; }

  // Reads the settings file (empty: the default place) into the context; the handler
  // takes their language and debug mode, and a run is counted when statistics are on.
  void LoadSettings(const std::string& fileName);
  // The window closes: the settings are written unless Game Center took over. A failed
  // write is reported through UI().
  void Closing();

  // The search when the window opens, by what LoadSettings read; true when a client is
  // ready to scan.
  bool FindClientAtStart();
  // The scan the window runs once when it opens with "Scan on startup".
  void ScanFoundClient();
  // Begins that scan on a worker while the window waits for its start-up timer, when it
  // needs no network (a download would show its panel before the scan's); ScanFoundClient
  // then takes its result if the options are still the same, any other scan drops it.
  void ScanAheadOfStart();
  // The Scan button: the client the path box names.
  void ScanShownClient();
  // A client chosen in the file dialog, or a file or folder dropped on the window.
  void ChooseClient(const std::string& exe);
  void DropPath(const std::string& path);
  // Reads the client record of folder, scans it and shows the result.
  void ScanFolder(const std::string& folder);

  // The archive name a user chose; ".zip" is added unless it ends so. Returns what is kept.
  std::string ChooseBackupFile(const std::string& chosen);
  // "Remember game client selection" turned on or off.
  void RememberToggled(bool on);

  // The enable rules for the tree the window shows and the archive name it shows.
  RActionStates States(const TScanTree& shown, const std::string& backupFile) const;

  // The "Open …" items, the download pages (tag 0 installer, 1 WGCheck; regions 0 to 3),
  // the home page. Failures are explained through UI().
  void OpenGameFolder();
  void OpenModsFolder();
  void OpenResModsFolder();
  void OpenBackupFolder(const std::string& backupFile);
  void OpenDownload(int tag, int region);
  void OpenHomePage();
  // "Delete + Zip": one question naming what goes and where the archive goes, the backup
  // and the deletion of what the shown tree has checked, the summary, and a new scan.
  void DeleteChecked(const TScanTree& shown);
  // The zip button: a backup of what the six backup boxes choose.
  void BackupNow();
  // A mods action on the shown client: the question naming what moves and its backup, the
  // backup and the moves under the backup's panel, the summary, and a new scan. Refused
  // while the game runs. id: the package to disable or enable; fromVersion: the stale folder
  // to carry over (empty: the newest one older than the current).
  void RunModAction(EModAction action, const std::string& id = {}, const std::string& fromVersion = {});

  // Launches Game Center (or the launcher). True when it started: the program then ends
  // at once without saving its settings.
  bool StartGameCenter();

  // "Zelvar", with the debug mark when debug mode is on.
  std::string Caption() const;

  // The settings menu's compression item to show checked; a level it does not offer
  // becomes that item's level (CompressionMenuItem).
  static int CompressItem(RSettingsGlobals& settings);

 private:
  void Open(const std::string& target);
  // The state's controls anew (unless long work runs) and the window drawn.
  void Publish();
  void ShowTree(TScanTree tree);
  void ShowClientPath(const std::string& path);
  void SetOption(TControl control, bool on);
  void AskClientFile();
  void AskBackupFile();
  void ShowStatus(TextId text);
  void ShowScanResult(std::uint16_t code);
  // The tree's context menu: the package of the node disabled or enabled.
  void RunPackageCommand(TControl control, int node);
  std::uint16_t RunScan();
  // The scan and what follows it on the scan's worker: the inventory of a client it found
  // something in.
  void ScanOnWorker(const RWOTInfo& client, const RScanOptions& options, const std::string& library, RScanOutcome& scan,
                    RModInventory& inventory);
  // The tree of the scan held and its inventory, with the selections' checks; on the
  // window's thread.
  void BuildScanTree();
  // The scan begun ahead, waited for under the scan panel; false when there is none or it
  // was made with other options (it is dropped then).
  bool TakeScanAhead(const RScanOptions& options, std::uint16_t& code);
  void DropScanAhead();
  // Waits for the scan ahead's worker; false when there was none (or a nested call took it).
  bool FinishScanAhead();
  // The cleanup as the window asks for it, from the settings of its boxes and menus.
  RCleanupRequest CleanupRequest(const RWOTInfo& client, const TCategorySet& deleted,
                                 const TCategorySet& archived) const;
  // The archive target's checks and, for a named archive that exists, the question whether
  // to replace it; false when the work must not start.
  bool ConfirmArchive(RCleanupRequest& request, const std::string& planText);
  // The backup under its panel, then the deletion under its own; both offer Stop.
  RCleanupResult RunCleanup(const RCleanupRequest& request);
  // The failure, or the summary with "Open folder"; false when nothing was deleted because
  // the backup failed or was stopped.
  bool ReportCleanup(const RCleanupResult& result, bool deleting, bool dryRun);

  IWindowView& view_;
  RRunContext& context_;
  RBuildFeatures build_;
  RWindowState state_;
  std::string backupFile_;  // the archive name shown
  int regionMenu_ = -1;     // the download the region menu is for: 0 installer, 1 WGCheck
  bool startScan_ = false;  // the start-up timer's scan is still to come
  std::unique_ptr<TErrorHandler> errorHandler_;
  std::unique_ptr<TSettings> settings_;
  std::unique_ptr<TWebUpdate> programUpdate_;
  RScanInputs scanInputs_;
  RScanOutcome scan_;        // the last scan's, which the actions take
  RModInventory inventory_;  // of the last scan's mods
  TScanTree scanTree_;       // the last scan's tree, handed to the view when the scan ends
  TServerNotice serverNotice_;
  int clientState_ = csNoClient;
  std::string shownPath_;
  std::thread ahead_;
  std::atomic<bool> aheadDone_{false};
  RScanOutcome aheadScan_;
  RModInventory aheadInventory_;
  std::exception_ptr aheadFailure_;
  RScanOptions aheadOptions_;
  TJobControl scanJob_;         // the scan's, which the scan panel polls
  bool closeAsked_ = false;     // during this scan: it stops
  TJobControl job_;             // the cleanup's, which its panels poll
  std::string offlineWarning_;  // the scan's worker found the server offline: warned after the scan
};

}  // namespace zelvar
