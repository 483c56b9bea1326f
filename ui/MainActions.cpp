/*
 * Connects the main window's widgets and actions to the window's logic in both directions.
 * CreateActions fills bound_, indexed by control, and routes clicks and triggers to
 * logic_.Command; Draw takes the state the logic holds and applies what differs from the last
 * drawing through DrawControl. CreateActions has to come before the first Draw, because Draw
 * records a control's state as shown even when nothing is bound to it. RunJob keeps the window
 * alive behind a progress panel while the work runs on another thread, and AskFile puts the
 * logic's file questions to the user.
 */
#include "ui/MainWindow.h"

#include "core/Texts.h"
#include "frontend/WindowControls.h"
#include "ui/BackgroundWork.h"
#include "ui/Icons.h"
#include "ui/ProgressPanels.h"
#include "ui/QtTranslations.h"
#include "ui/SpaceBar.h"
#include "ui/UpdateInfoWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <atomic>

namespace zelvar {
namespace {

constexpr int kHintMs = 5000;  // a hint goes after five seconds

QString Q(const std::string& text) { return QString::fromStdString(text); }

QAction* NewAction(QObject* owner, const char* name) {
  auto* a = new QAction(owner);
  a->setObjectName(QLatin1String(name));
  return a;
}

}  // namespace

void TMain::Bind(TControl control, QWidget* widget, QAction* action) {
  bound_[static_cast<std::size_t>(control)] = {widget, action};
  if (action != nullptr) BindCommand(control, action);
  // Check boxes and push buttons send commands by themselves; labels, fields, group boxes and tool
  // buttons are bound here for drawing only. clicked comes from the user and not from setChecked,
  // so a state drawn by DrawControl does not return as a new command.
  if (auto* box = qobject_cast<QCheckBox*>(widget))
    connect(box, &QCheckBox::clicked, this, [this, control](bool checked) { logic_.Command(control, checked); });
  else if (auto* button = qobject_cast<QPushButton*>(widget))
    connect(button, &QPushButton::clicked, this, [this, control] { logic_.Command(control); });
}

void TMain::BindCommand(TControl control, QAction* action) {
  connect(action, &QAction::triggered, this, [this, control](bool checked) { logic_.Command(control, checked); });
}

void TMain::CreateActions() {
  Bind(TControl::ClientPath, eWOTFileName_, nullptr);
  Bind(TControl::Options, gOptions_, nullptr);
  Bind(TControl::KeepPreferences, cbNotDelPrefAndXVMTokens_, nullptr);
  Bind(TControl::Backup, cbBackup_, nullptr);
  Bind(TControl::BackupFile, eBackupFile_, nullptr);
  // The order matters: entry i is bound to cbBackupOptions_[i], so a change here without the same
  // change there would tie a box to the wrong backup part.
  const TControl boxes[6] = {TControl::BackupInternalMods, TControl::BackupExternalMods, TControl::BackupCache,
                             TControl::BackupLogs,         TControl::BackupScreenshots,  TControl::BackupReplays};
  for (int i = 0; i < 6; ++i) Bind(boxes[i], cbBackupOptions_[i], nullptr);
  Bind(TControl::BackupNote, lBackupNote_, nullptr);
  Bind(TControl::Components, lComponents_, nullptr);
  Bind(TControl::StatusLine, lServerState_, nullptr);
  Bind(TControl::Version, lVersion_, nullptr);
  // The file buttons ask through the logic, which asks the window back (AskFile).
  Bind(TControl::ChooseClient, bWOTPath_, nullptr);
  Bind(TControl::ChooseBackupFile, bBackupFile_, nullptr);
  Bind(TControl::Scan, bScan_, nullptr);
  Bind(TControl::Delete, bClear_, nullptr);
  Bind(TControl::GameCenter, bWGCStart_, nullptr);
  Bind(TControl::HomeSite, bSite_, nullptr);
  // The download buttons choose the download, then the region menu the region.
  bound_[static_cast<std::size_t>(TControl::DownloadClient)] = {bDownloadWOTClient_, nullptr};
  bound_[static_cast<std::size_t>(TControl::DownloadWGCheck)] = {bDownloadWGCheck_, nullptr};
  connect(bDownloadWOTClient_, &QPushButton::clicked, this, [this] { OpenRegionMenu(0); });
  connect(bDownloadWGCheck_, &QPushButton::clicked, this, [this] { OpenRegionMenu(1); });

  // Tool buttons draw their action (icon, hint, enabled) but not its visibility.
  auto tool = [this](TControl control, QToolButton* button, const char* name, const QIcon& icon) {
    QAction* a = NewAction(this, name);
    a->setIcon(icon);
    button->setDefaultAction(a);
    // A QToolButton is no QPushButton, so Bind connects the action alone and one click gives one
    // command.
    Bind(control, button, a);
    return a;
  };
  aCollapse_ = tool(TControl::CollapseTree, sbCollapse_, "aCollapse", ToolIcon(Tool::Collapse));
  // Runs after the connection made in Bind, so the logic has its command before the view folds the
  // nodes.
  connect(aCollapse_, &QAction::triggered, tree_, &QTreeView::collapseAll);
  aExpand_ = tool(TControl::ExpandTree, sbExpand_, "aExpand", ToolIcon(Tool::Expand));
  connect(aExpand_, &QAction::triggered, tree_, &QTreeView::expandAll);
  aZip_ = tool(TControl::BackupNow, sbZip_, "aZip", ToolIcon(Tool::Zip));
  aLangRUS_ = tool(TControl::LanguageRussian, sbLangRUS_, "aLangRUS", FlagIcon(Flag::Russia));
  aLandENG_ = tool(TControl::LanguageEnglish, sbLangENG_, "aLandENG", FlagIcon(Flag::UnitedKingdom));
  aUpdateInfoOn_ = tool(TControl::ServerInfoOn, sbUpdateInfoOn_, "aUpdateInfoOn", ToolIcon(Tool::ServerInfoOn));
  aUpdateInfoOff_ = tool(TControl::ServerInfoOff, sbUpdateInfoOff_, "aUpdateInfoOff", ToolIcon(Tool::ServerInfoOff));
  for (QAction* a : {aUpdateInfoOn_, aUpdateInfoOff_})
    connect(a, &QAction::triggered, this, [this] {
      // The logic has already handled the switch when this window opens, as Bind connected its
      // command first. exec holds this call until the user closes the window, while events go on
      // being processed.
      TFUpdateInfo window(this, logic_.State().Language, logic_.Context().Server);
      window.exec();
    });
  // The menu buttons: their menus pop up where the mouse is.
  Bind(TControl::SettingsMenu, sbOptions_, nullptr);
  Bind(TControl::OpenMenu, sbView_, nullptr);

  // The actions from here on have no widget of their own. The casts in Bind give null for a null
  // widget, so only the action is connected.
  aOpenBackUp_ = NewAction(this, "aOpenBackUp");
  Bind(TControl::OpenBackupFolder, nullptr, aOpenBackUp_);
  aOpenGame_ = NewAction(this, "aOpenGame");
  Bind(TControl::OpenGameFolder, nullptr, aOpenGame_);
  aOpenMods_ = NewAction(this, "aOpenMods");
  Bind(TControl::OpenModsFolder, nullptr, aOpenMods_);
  aOpenResMods_ = NewAction(this, "aOpenResMods");
  Bind(TControl::OpenResModsFolder, nullptr, aOpenResMods_);
  aSafeModeOn_ = NewAction(this, "aSafeModeOn");
  Bind(TControl::SafeModeOn, nullptr, aSafeModeOn_);
  aSafeModeOff_ = NewAction(this, "aSafeModeOff");
  Bind(TControl::SafeModeOff, nullptr, aSafeModeOff_);
  aCarryOverMods_ = NewAction(this, "aCarryOverMods");
  Bind(TControl::CarryOverMods, nullptr, aCarryOverMods_);
}

void TMain::UpdateActions() { logic_.Tick(); }

void TMain::DrawControl(TControl control, const RControlState& now, const RControlState* before) {
  const RBound& b = bound_[static_cast<std::size_t>(control)];
  // Without an earlier state every field counts as changed, which makes the first drawing
  // complete. Later only the differing fields are set, leaving the rest of the widget untouched.
  auto changed = [&](auto field) { return before == nullptr || before->*field != now.*field; };
  if (QAction* a = b.Action) {
    if (changed(&RControlState::Enabled)) a->setEnabled(now.Enabled);
    if (a->isCheckable() && changed(&RControlState::Checked)) a->setChecked(now.Checked);
    // An empty caption keeps the text the action already has.
    if (changed(&RControlState::Caption) && !now.Caption.empty()) a->setText(Q(now.Caption));
    if (changed(&RControlState::Hint)) a->setToolTip(Q(now.Hint));
    if (changed(&RControlState::Visible)) a->setVisible(now.Visible);
    if (b.Widget != nullptr && changed(&RControlState::Visible)) b.Widget->setVisible(now.Visible);
    return;
  }
  QWidget* w = b.Widget;
  if (w == nullptr) return;
  if (changed(&RControlState::Enabled)) w->setEnabled(now.Enabled);
  if (changed(&RControlState::Caption)) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // An icon button keeps its own face.
      if (!now.Caption.empty()) button->setText(Q(now.Caption));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(Q(now.Caption));
    } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
      field->setText(Q(now.Caption));
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      group->setTitle(Q(now.Caption));
    }
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w);
      button != nullptr && button->isCheckable() && changed(&RControlState::Checked))
    button->setChecked(now.Checked);
  if (changed(&RControlState::Hint)) {
    w->setToolTip(Q(now.Hint));
    w->setToolTipDuration(kHintMs);
  }
  if (changed(&RControlState::Visible)) w->setVisible(now.Visible);
}

void TMain::Draw(const RWindowState& state) {
  const bool language = state.Language != drawnLanguage_;
  if (language) UseQtTranslations(state.Language);
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const RControlState& now = state.Controls[i];
    if (drawnOnce_ && now == drawn_[i]) continue;
    DrawControl(static_cast<TControl>(i), now, drawnOnce_ ? &drawn_[i] : nullptr);
    // Stored only after DrawControl, whose before pointer refers to this same slot; storing it
    // earlier would make both states equal and draw nothing.
    drawn_[i] = now;
  }
  drawnOnce_ = true;
  if (windowTitle() != Q(state.Caption)) setWindowTitle(Q(state.Caption));
  // A new tree brings its own check states, so both revisions are noted and FollowChecks is not
  // run for them again. For example, going from tree 3 with checks 7 to tree 4 with checks 8 calls
  // ShowTree once; checks 9 on tree 4 then calls only FollowChecks, which leaves the open and
  // closed nodes as the user has them when the node count is unchanged.
  if (state.TreeRevision != drawnTree_) {
    drawnTree_ = state.TreeRevision;
    drawnChecks_ = state.ChecksRevision;
    tree_->ShowTree(state.Tree);
  } else if (state.ChecksRevision != drawnChecks_) {
    drawnChecks_ = state.ChecksRevision;
    model_->FollowChecks(state.Tree);
  }
  spaceBar_->Show(state.Space);
  // These are plain fields that the view reads while painting, so setting them repaints nothing by
  // itself; the update is asked for only when one of them differs.
  if (tree_->ShowPathPrompt != state.PathPrompt || tree_->PromptText != state.PromptText) {
    tree_->ShowPathPrompt = state.PathPrompt;
    tree_->PromptText = state.PromptText;
    tree_->viewport()->update();
  }
  if (language) {
    // Noted at the end, once the controls carry the new language's captions, so that
    // ApplyMinimumSize works on the window as it will be shown.
    drawnLanguage_ = state.Language;
    ApplyMinimumSize();
  }
  if (state.Close && !drawnClose_) {
    // Set before close, so that a Draw reached while closing does not close a second time.
    drawnClose_ = true;
    close();
  }
}

std::optional<std::string> TMain::AskFile(const RFileQuestion& question) {
  std::unique_ptr<TW7OpenSaveFileDialog> dialog;
  if (question.Save)
    dialog = std::make_unique<TW7SaveFileDialog>(this);
  else
    dialog = std::make_unique<TW7OpenFileDialog>(this);
  dialog->FileName = question.FileName;
  dialog->Filter = question.Filter;
  dialog->Title = question.Title;
  dialog->OverwritePrompt = question.OverwritePrompt;
  dialog->PathMustExist = question.PathMustExist;
  dialog->FileMustExist = question.FileMustExist;
  if (!RunFileDialog(*dialog)) return std::nullopt;
  return dialog->FileName;
}

void TMain::RunBusy(TFProgressPanel& panel, const std::function<void()>& work) {
  try {
    RunOffUiThread(work);
  } catch (...) {
    // An exception from the work arrives here on the window's thread. The panel is closed before
    // it goes on to the caller; after a normal return closing is left to RunJob, which knows the
    // result.
    panel.CloseAfterShowing(PanelMinimumMs);
    throw;
  }
}

void TMain::RunJob(TJobControl& job, const std::function<bool()>& work) {
  std::unique_ptr<TFProgressPanel> panel;
  if (job.Phase() == JobPhase::Deleting)
    panel = std::make_unique<TFDeletePanel>(this, logic_.State().Language);
  else
    panel = std::make_unique<TFZipPanel>(this, logic_.State().Language);
  const RStopCaptions stop = StopCaptions(logic_.State().Language);
  panel->OfferStop(job, stop.Stop, stop.Stopping);
  // The panel reads the job on its own timer: the work never calls into the window.
  QTimer poll;
  // The timeouts are delivered because RunOffUiThread processes events while it waits. Each one
  // takes a snapshot of the job, so at 100 ms a job of two seconds refreshes the panel about 20
  // times.
  connect(&poll, &QTimer::timeout, panel.get(), [&panel, &job] { panel->ShowJob(job.Snapshot()); });
  poll.start(100);
  bool ok = false;
  // ok is written on the worker thread and read here only after that thread was joined, so it
  // needs no lock.
  RunBusy(*panel, [&] { ok = work(); });
  poll.stop();
  // Work that returned false asks for no minimum showing time; only a success keeps the panel up
  // for PanelMinimumMs.
  panel->CloseAfterShowing(ok ? PanelMinimumMs : 0);
}

void TMain::aDeleteExecute() { logic_.Command(TControl::Delete); }
void TMain::aZipExecute() { logic_.Command(TControl::BackupNow); }
void TMain::aWOTCheckExecute() { logic_.Command(TControl::GameCenter); }

void TMain::OpenRegionMenu(int tag) {
  // The command goes first because popup returns at once and the region arrives later, through
  // RegionClick, with no word of which download it is for. The logic has to know that by then: tag
  // 0 is the client, any other value the WGCheck download.
  logic_.Command(tag == 0 ? TControl::DownloadClient : TControl::DownloadWGCheck);
  pmRegion_->popup(QCursor::pos());
}

void TMain::RegionClick(int region) {
  // The position in this list is the region number the menu passes: 0 gives RegionRu and 3
  // RegionAsia. A number outside 0 to 3 is ignored.
  const TControl items[4] = {TControl::RegionRu, TControl::RegionEu, TControl::RegionNa, TControl::RegionAsia};
  if (region >= 0 && region < 4) logic_.Command(items[region]);
}

void TMain::PMTestModeClick(bool on) { logic_.Command(TControl::DebugMode, on); }

}  // namespace zelvar
