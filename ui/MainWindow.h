// The main window: the client to scan, the backup and deletion options, the components
// tree and the commands. It draws its logic's state and sends its controls' clicks there
// as commands; it owns the logic and the program update checker for its whole life.
#pragma once

#include "frontend/WindowLogic.h"
#include "frontend/WindowState.h"
#include "frontend/WindowView.h"
#include "ui/ComponentsView.h"
#include "ui/FileDialogs.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace zelvar {

class TFLoadPanel;
class TFProgressPanel;
class TFScanPanel;
class TSpaceBar;

struct RMainOptions {
  std::string SettingsFile;  // empty: DefaultSettingsFileName()
  std::string LogFile;       // empty: the debug log's place on this machine
  bool StartUpdateChecker = true;
};

// The window's widgets over TWindowLogic: the logic decides, the window draws and forwards.
// The methods named after the described window's handlers send their command, for tests.
class TMain : public QMainWindow, private IWindowView {
  Q_OBJECT
 public:
  // The context is the run's and outlives the window.
  explicit TMain(RRunContext& context, RMainOptions options = {}, QWidget* parent = nullptr);
  ~TMain() override;

  // 0: no usable client or the last scan failed; 1: a client known, not scanned;
  // 2: the last scan found nothing; 3: the last scan found components.
  int ClientState() const { return logic_.ClientState(); }
  bool ShowPathPrompt() const { return logic_.State().PathPrompt; }

  // Reads the client record from folder, scans it and shows the result.
  void ScanClient(const std::string& folder);
  // The refresh timer's tick: the enable rules anew.
  void UpdateActions();

  void bScanClick();
  void bWOTPathClick();
  void bBackupFileClick();
  // A file dropped onto the window: its folder is scanned as the client.
  void DropFile(const std::string& path);
  void tFirstRunTimer();
  void SwitchLanguage(std::uint16_t language);
  void aDeleteExecute();
  void aZipExecute();
  void aWOTCheckExecute();
  void OpenRegionMenu(int tag);
  void RegionClick(int region);
  void pMenuPopup();
  // The tree's context menu for a node, its items from the logic's NodeMenu (empty for a
  // node without one); each sends its command with the node.
  std::unique_ptr<QMenu> TreeMenu(int node);
  void PMTestModeClick(bool on);

  TComponentsView* Tree() const { return tree_; }
  TErrorHandler& ErrorHandler() { return logic_.ErrorHandler(); }
  TWindowLogic& Logic() { return logic_; }

  // Seams for tests: the file dialogs, the desktop's opener, the program starter.
  std::function<bool(TW7OpenSaveFileDialog&)> RunFileDialog = [](TW7OpenSaveFileDialog& d) { return d.Execute(); };
  std::function<bool(const std::string&)> OpenAddress;
  std::function<bool(const std::string& exe, const std::string& winePrefix)> StartGameProgram;
  // How long a panel stays up at least, so that quick work is seen.
  int PanelMinimumMs = 500;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void CreateActions();
  void CreateMenus();
  // The widget and the action (either may be null) that draw control; a click or toggle
  // of them sends its command.
  void Bind(TControl control, QWidget* widget, QAction* action);
  void BindCommand(TControl control, QAction* action);
  void DrawControl(TControl control, const RControlState& now, const RControlState* before);
  // Runs work off the window's thread with the enable rules waiting; when it throws, panel
  // closes after its minimum time and the exception goes on.
  void RunBusy(TFProgressPanel& panel, const std::function<void()>& work);
  // The window may not shrink below what its layout needs in the present language.
  void ApplyMinimumSize();
  void RestoreGeometry();
  // The colours that depend on the style: the read-only fields, the server line.
  void UsePaletteColours();
  void QuitAfterScannedTreeWhenAsked();
  // A right-click on the tree (at is in the view's viewport): the node's menu there.
  void TreeMenuRequested(const QPoint& at);

  // What the logic asks of the window.
  void Draw(const RWindowState& state) override;
  std::optional<std::string> AskFile(const RFileQuestion& question) override;
  void RunOffWindowThread(const std::function<void()>& work) override;
  void BeginScan(const TJobControl& job) override;
  void EndScan() override;
  // One poll of the scan's job: its count on the scan panel, the download's panel over it.
  void ShowScanJob(const RJobSnapshot& job);
  void RunJob(TJobControl& job, const std::function<bool()>& work) override;
  void OpenRestore(const std::string& archive) override;
  bool HandToDesktop(const std::string& target) override { return OpenAddress(target); }
  bool LaunchProgram(const std::string& exe, const std::string& winePrefix) override {
    return StartGameProgram(exe, winePrefix);
  }

  RMainOptions options_;
  bool quitAsked_ = false;
  TWindowLogic logic_;
  TFLoadPanel* loadPanel_ = nullptr;
  std::unique_ptr<TFScanPanel> scanPanel_;  // while a scan runs
  QTimer* scanPoll_ = nullptr;              // reads the scan's job while its panel is up

  // What draws each control, and the state last drawn.
  struct RBound {
    QWidget* Widget = nullptr;
    QAction* Action = nullptr;
  };
  std::array<RBound, kControlCount> bound_{};
  std::array<RControlState, kControlCount> drawn_{};
  bool drawnOnce_ = false;
  int drawnLanguage_ = -1;
  std::uint64_t drawnTree_ = 0;
  std::uint64_t drawnChecks_ = 0;
  bool drawnClose_ = false;

  // Controls, by the names users of the described window know.
  QWidget* pUp_;
  QLabel* lWOT_;
  QLineEdit* eWOTFileName_;
  QPushButton* bWOTPath_;
  QGroupBox* gOptions_;
  QCheckBox* cbNotDelPrefAndXVMTokens_;
  QCheckBox* cbBackup_;
  QLineEdit* eBackupFile_;
  QPushButton* bBackupFile_;
  QCheckBox* cbBackupOptions_[6];
  QLabel* lBackupNote_;
  QToolButton* sbLangRUS_;
  QToolButton* sbLangENG_;
  QToolButton* sbUpdateInfoOn_;
  QToolButton* sbUpdateInfoOff_;
  QToolButton* sbOptions_;
  QToolButton* sbView_;
  QToolButton* sbZip_;
  QLabel* lComponents_;
  QToolButton* sbCollapse_;
  QToolButton* sbExpand_;
  TComponentsModel* model_;
  TComponentsView* tree_;
  TSpaceBar* spaceBar_;
  QLabel* lServerState_;  // the update server's state, under the tree
  QWidget* pDown_;
  QPushButton* bScan_;
  QPushButton* bWGCStart_;
  QPushButton* bSite_;
  QPushButton* bClear_;
  QPushButton* bDownloadWOTClient_;
  QPushButton* bDownloadWGCheck_;
  QLabel* lVersion_;
  QTimer* tFirstRun_;
  QTimer* idle_;

  QAction* aCollapse_;
  QAction* aExpand_;
  QAction* aZip_;
  QAction* aLangRUS_;
  QAction* aLandENG_;
  QAction* aUpdateInfoOn_;
  QAction* aUpdateInfoOff_;
  QAction* aOpenBackUp_;
  QAction* aOpenGame_;
  QAction* aOpenMods_;
  QAction* aOpenResMods_;
  QAction* aSafeModeOn_;
  QAction* aSafeModeOff_;
  QAction* aCarryOverMods_;

  QMenu* pmSettings_;
  QMenu* pmOpen_;
  QMenu* pmRegion_;
  QMenu* PMWotSearch_;
  QMenu* PMBackup_;
  QMenu* PMBackupCompress_;
  QActionGroup* compressGroup_;
};

}  // namespace zelvar
