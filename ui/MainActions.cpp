#include "ui/MainWindow.h"

#include "BuildConfig.h"
#include "cleanup/BackupArchive.h"
#include "cleanup/CleanupTexts.h"
#include "client/PathText.h"
#include "core/Language.h"
#include "core/Statistics.h"
#include "core/UserInterface.h"
#include "integrity/WOTUpdate.h"
#include "platform/WinePrefix.h"
#include "ui/BackgroundWork.h"
#include "ui/HintText.h"
#include "ui/Icons.h"
#include "ui/ProgressPanels.h"
#include "ui/UpdateInfoWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <atomic>

namespace zelvar {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QAction* NewAction(QObject* owner, const char* name, bool checkable = false) {
  auto* a = new QAction(owner);
  a->setObjectName(QLatin1String(name));
  a->setCheckable(checkable);
  return a;
}

// The backup options in the order of their check boxes.
constexpr bool RSettingsGlobals::*kBackupOptions[6] = {
    &RSettingsGlobals::BackupInternalMods, &RSettingsGlobals::BackupExternalMods, &RSettingsGlobals::BackupGameCache,
    &RSettingsGlobals::BackupGameLogs,     &RSettingsGlobals::BackupScreenshots,  &RSettingsGlobals::BackupReplays};
constexpr const char* kBackupActions[6] = {"aBackupInternalMods", "aBackupExternalMods", "aBackupCache",
                                           "aBackupLogs",         "aBackupScreenshots",  "aBackupReplays"};

}  // namespace

void TMain::BindCheckBox(QCheckBox* box, QAction* action) {
  // The action decides; the box shows its state and passes the user's click on.
  connect(box, &QCheckBox::clicked, action, [action](bool checked) {
    action->setChecked(checked);
    emit action->triggered(checked);
  });
  connect(action, &QAction::changed, box, [box, action] {
    box->setEnabled(action->isEnabled());
    box->setChecked(action->isChecked());
  });
}

void TMain::BindButton(QPushButton* button, QAction* action) {
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  connect(action, &QAction::changed, button, [button, action] {
    button->setEnabled(action->isEnabled());
    button->setVisible(action->isVisible());
    button->setText(action->text());
  });
}

void TMain::CreateActions() {
  aNotDelPrefAndXVMTokens_ = NewAction(this, "aNotDelPrefAndXVMTokens", true);
  BindCheckBox(cbNotDelPrefAndXVMTokens_, aNotDelPrefAndXVMTokens_);
  connect(aNotDelPrefAndXVMTokens_, &QAction::triggered, this, [this](bool checked) {
    Settings().KeepPreferences = checked;
    Settings().KeepXVMTokens = checked;
    UpdateActions();
  });
  aBackup_ = NewAction(this, "aBackup", true);
  BindCheckBox(cbBackup_, aBackup_);
  connect(aBackup_, &QAction::triggered, this, [this](bool checked) {
    Settings().BackupEnabled = checked;
    UpdateActions();
  });
  for (int i = 0; i < 6; ++i) {
    aBackupOptions_[i] = NewAction(this, kBackupActions[i], true);
    BindCheckBox(cbBackupOptions_[i], aBackupOptions_[i]);
    connect(aBackupOptions_[i], &QAction::triggered, this, [this, i](bool checked) {
      Settings().*kBackupOptions[i] = checked;
      UpdateActions();
    });
  }

  aDelete_ = NewAction(this, "aDelete");
  BindButton(bClear_, aDelete_);
  connect(aDelete_, &QAction::triggered, this, &TMain::aDeleteExecute);
  aWOTCheck_ = NewAction(this, "aWOTCheck");
  BindButton(bWGCStart_, aWOTCheck_);
  connect(aWOTCheck_, &QAction::triggered, this, &TMain::aWOTCheckExecute);
  aCollapse_ = NewAction(this, "aCollapse");
  aCollapse_->setIcon(ToolIcon(Tool::Collapse));
  sbCollapse_->setDefaultAction(aCollapse_);
  connect(aCollapse_, &QAction::triggered, tree_, &QTreeView::collapseAll);
  aExpand_ = NewAction(this, "aExpand");
  aExpand_->setIcon(ToolIcon(Tool::Expand));
  sbExpand_->setDefaultAction(aExpand_);
  connect(aExpand_, &QAction::triggered, tree_, &QTreeView::expandAll);
  aZip_ = NewAction(this, "aZip");
  aZip_->setIcon(ToolIcon(Tool::Zip));
  sbZip_->setDefaultAction(aZip_);
  connect(aZip_, &QAction::triggered, this, &TMain::aZipExecute);

  aLangRUS_ = NewAction(this, "aLangRUS");
  aLangRUS_->setIcon(FlagIcon(Flag::Russia));
  sbLangRUS_->setDefaultAction(aLangRUS_);
  connect(aLangRUS_, &QAction::triggered, this, [this] { SwitchLanguage(1); });
  aLandENG_ = NewAction(this, "aLandENG");
  aLandENG_->setIcon(FlagIcon(Flag::UnitedKingdom));
  sbLangENG_->setDefaultAction(aLandENG_);
  connect(aLandENG_, &QAction::triggered, this, [this] { SwitchLanguage(0); });

  aUpdateInfoOn_ = NewAction(this, "aUpdateInfoOn");
  aUpdateInfoOn_->setIcon(ToolIcon(Tool::ServerInfoOn));
  sbUpdateInfoOn_->setDefaultAction(aUpdateInfoOn_);
  aUpdateInfoOff_ = NewAction(this, "aUpdateInfoOff");
  aUpdateInfoOff_->setIcon(ToolIcon(Tool::ServerInfoOff));
  sbUpdateInfoOff_->setDefaultAction(aUpdateInfoOff_);
  for (QAction* a : {aUpdateInfoOn_, aUpdateInfoOff_})
    connect(a, &QAction::triggered, this, [this] {
      TFUpdateInfo window(this, LanguageIndex);
      window.exec();
    });

  aDownloadWOTClient_ = NewAction(this, "aDownloadWOTClient");
  BindButton(bDownloadWOTClient_, aDownloadWOTClient_);
  connect(aDownloadWOTClient_, &QAction::triggered, this, [this] { OpenRegionMenu(0); });
  aDownloadWGCheck_ = NewAction(this, "aDownloadWGCheck");
  BindButton(bDownloadWGCheck_, aDownloadWGCheck_);
  connect(aDownloadWGCheck_, &QAction::triggered, this, [this] { OpenRegionMenu(1); });

  // The located client's native folders: the path box may show the Windows form.
  aOpenBackUp_ = NewAction(this, "aOpenBackUp");
  connect(aOpenBackUp_, &QAction::triggered, this,
          [this] { logic_.OpenBackupFolder(eBackupFile_->text().toStdString()); });
  aOpenGame_ = NewAction(this, "aOpenGame");
  connect(aOpenGame_, &QAction::triggered, this, [this] { logic_.OpenGameFolder(); });
  aOpenMods_ = NewAction(this, "aOpenMods");
  connect(aOpenMods_, &QAction::triggered, this, [this] { logic_.OpenModsFolder(); });
  aOpenResMods_ = NewAction(this, "aOpenResMods");
  connect(aOpenResMods_, &QAction::triggered, this, [this] { logic_.OpenResModsFolder(); });
}

void TMain::UpdateActions() {
  if (busy_) return;
  const RSettingsGlobals& s = Settings();
  const RActionStates a = logic_.States(model_->Tree(), eBackupFile_->text().toStdString());

  aNotDelPrefAndXVMTokens_->setChecked(s.KeepPreferences || s.KeepXVMTokens);
  aBackup_->setChecked(s.BackupEnabled);
  eBackupFile_->setEnabled(a.BackupFile);
  bBackupFile_->setEnabled(a.BackupFile);

  aDelete_->setEnabled(a.Delete);
  aDelete_->setText(Q(a.DeleteCaption));
  aWOTCheck_->setEnabled(a.GameCenter);
  bWGCStart_->setToolTip(QString::fromStdString(WrapHint(a.GameCenterHint)));
  cbNotDelPrefAndXVMTokens_->setToolTip(QString::fromStdString(WrapHint(a.KeepPreferencesHint)));
  aCollapse_->setEnabled(a.FoldTree);
  aExpand_->setEnabled(a.FoldTree);

  aZip_->setEnabled(a.BackupNow);
  for (int i = 0; i < 6; ++i) {
    aBackupOptions_[i]->setEnabled(a.BackupNow);
    aBackupOptions_[i]->setChecked(s.*kBackupOptions[i]);
  }

  aLangRUS_->setVisible(a.RussianFlag);
  aLandENG_->setVisible(!a.RussianFlag);
  // Tool buttons take their action's state but not its visibility.
  sbLangRUS_->setVisible(aLangRUS_->isVisible());
  sbLangENG_->setVisible(aLandENG_->isVisible());

  for (QAction* act : {aUpdateInfoOn_, aUpdateInfoOff_}) act->setEnabled(a.ServerInfo);
  aUpdateInfoOn_->setVisible(a.ServerInfoOn);
  aUpdateInfoOff_->setVisible(!a.ServerInfoOn);
  sbUpdateInfoOn_->setVisible(a.ServerInfoOn);
  sbUpdateInfoOff_->setVisible(!a.ServerInfoOn);

  aOpenBackUp_->setEnabled(a.OpenBackup);
  aOpenGame_->setEnabled(a.OpenGame);
  aOpenMods_->setEnabled(a.OpenMods);
  aOpenResMods_->setEnabled(a.OpenResMods);
  bSite_->setVisible(a.HomeSite);
}

void TMain::RunBusy(TFProgressPanel& panel, const std::function<void()>& work) {
  const bool busy = busy_;
  busy_ = true;
  try {
    RunOffUiThread(work);
  } catch (...) {
    busy_ = busy;
    panel.CloseAfterShowing(PanelMinimumMs);
    throw;
  }
  busy_ = busy;
}

void TMain::RunJob(TJobControl& job, const std::function<bool()>& work) {
  std::unique_ptr<TFProgressPanel> panel;
  if (job.Phase() == JobPhase::Deleting)
    panel = std::make_unique<TFDeletePanel>(this, LanguageIndex);
  else
    panel = std::make_unique<TFZipPanel>(this, LanguageIndex);
  panel->OfferStop(job, Tr("Стоп", "Stop"), Tr("Остановка…", "Stopping…"));
  // The panel reads the job on its own timer: the work never calls into the window.
  QTimer poll;
  connect(&poll, &QTimer::timeout, panel.get(), [&panel, &job] { panel->Show(job.Snapshot()); });
  poll.start(100);
  bool ok = false;
  RunBusy(*panel, [&] { ok = work(); });
  poll.stop();
  panel->CloseAfterShowing(ok ? PanelMinimumMs : 0);
}

void TMain::aDeleteExecute() {
  logic_.DeleteChecked(model_->Tree());
  UpdateActions();
}

void TMain::aZipExecute() {
  logic_.BackupNow();
  UpdateActions();
}

void TMain::aWOTCheckExecute() {
  if (logic_.StartGameCenter()) close();
}

void TMain::OpenRegionMenu(int tag) {
  RegionMenuTag = tag;
  pmRegion_->popup(QCursor::pos());
}

void TMain::RegionClick(int region) { logic_.OpenDownload(RegionMenuTag, region); }

void TMain::PMTestModeClick(bool on) {
  logic_.SetDebugMode(on);
  ShowCaption();
}

}  // namespace zelvar
