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
#include "ui/CheckedComponents.h"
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

#include <filesystem>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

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

const char* kOverwriteQuestion[2] = {"Файл бэкапа уже существует и будет перезаписан. Продолжить?",
                                     "Backup file already exists and will be overwritten. Continue?"};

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

RCleanupRequest TMain::CleanupRequest(const RWOTInfo& client, const TCategorySet& deleted,
                                     const TCategorySet& archived) const {
  const RSettingsGlobals& s = Settings();
  RCleanupRequest request;
  request.Mods = &scanner_.Mods;
  request.Client = &client;
  request.Delete = deleted;
  request.Backup = s.BackupEnabled;
  request.BackupCategories = archived;
  request.Archive = s.BackupFileName;
  // With unique names on, the name is the window's own and must never replace a file.
  request.ArchiveNamed = !s.BackupUniqueName;
  request.KeepPreferences = s.KeepPreferences;
  request.KeepXVMTokens = s.KeepXVMTokens;
  request.ServerPathsXml = ServerRepairText(WOTUpdate(), s.ConnectToGameServer);
  return request;
}

bool TMain::ConfirmArchive(RCleanupRequest& request, const std::string& planText) {
  RCleanupRequest asked = request;
  asked.OverwriteConfirmed = true;
  const RArchiveTarget target = PlanCleanup(asked).Archive;
  if (!target.Refusal.empty()) {
    RCleanupResult refused;
    refused.Backup.Message = target.Refusal;
    UI().ShowError(BackupFailedText(refused, !request.Delete.Empty()));
    return false;
  }
  if (!request.ArchiveNamed || !Exists(target.Path)) return true;
  const std::string question = Tr(kOverwriteQuestion[0], kOverwriteQuestion[1]);
  if (UI().Ask(planText.empty() ? question : question + "\n\n" + planText, Buttons::YesNo) != Answer::Yes) return false;
  request.OverwriteConfirmed = true;
  return true;
}

RCleanupResult TMain::RunCleanupWithPanels(RCleanupRequest request) {
  std::atomic<bool> stop{false};
  request.Stop = &stop;
  const std::string caption = Tr("Стоп", "Stop");
  const std::string stopping = Tr("Остановка…", "Stopping…");
  RCleanupResult result;
  bool deleteNext = !request.Delete.Empty();
  if (request.Backup) {
    TFZipPanel panel(this, LanguageIndex);
    panel.OfferStop(stop, caption, stopping);
    request.BackupProgress = [&panel](std::uint64_t done, std::uint64_t total) {
      PostToUiThread(&panel, [&panel, done, total] { panel.SetProgress(done, total); });
    };
    RunBusy(panel, [&] { deleteNext = BackUpForCleanup(request, result); });
    panel.CloseAfterShowing(result.Backup.Ok ? PanelMinimumMs : 0);
    request.BackupProgress = nullptr;
  }
  if (!deleteNext) return result;
  TFDeletePanel panel(this, LanguageIndex);
  panel.OfferStop(stop, caption, stopping);
  // A count the panel reads on its own timer: one message per removed file would flood the window.
  std::atomic<std::size_t> removed{0};
  request.OnRemoved = [&removed](std::size_t count) { removed = count; };
  QTimer counter;
  connect(&counter, &QTimer::timeout, &panel, [&panel, &removed] {
    if (removed > 0) panel.SetRemoved(removed);
  });
  counter.start(100);
  RunBusy(panel, [&] { DeleteForCleanup(request, result); });
  panel.CloseAfterShowing(PanelMinimumMs);
  return result;
}

bool TMain::ReportCleanup(const RCleanupResult& result, bool deleting) {
  if (!result.Deleted && result.Stopped()) {
    UI().ShowInfo(Tr("Остановлено по запросу; ничего не удалено.", "Stopped on request; nothing was deleted."));
    return false;
  }
  if (result.BackupFailed()) {
    UI().ShowError(BackupFailedText(result, deleting));
    return false;
  }
  if (result.Deleted && result.Deletion.Error) UI().ShowError(result.Deletion.Message);
  const std::string summary = SummaryText(result, false);
  if (result.ArchivePath.empty()) {
    if (!summary.empty()) UI().ShowInfo(summary);
  } else if (UI().ShowInfoWithAction(summary, Tr("Открыть папку", "Open folder"))) {
    logic_.OpenBackupFolder(result.ArchivePath);
  }
  return true;
}

void TMain::aDeleteExecute() {
  const TScanTree& tree = model_->Tree();
  const RWOTInfo client = CurrentClient();
  RCleanupRequest request = CleanupRequest(client, DeleteSetOfCheckedNodes(tree), BackupSetFromChecked(tree));
  // One question that names what goes, and where the archive goes.
  const std::string plan = PlanText(PlanCleanup(request), false);
  if (!request.Backup) {
    if (UI().Ask(std::string(Tr("Удалить отмеченные файлы?", "Delete the checked files?")) + "\n\n" + plan, Buttons::YesNo) !=
        Answer::Yes)
      return;
  } else if (request.ArchiveNamed && Exists(request.Archive)) {
    if (!ConfirmArchive(request, plan)) return;
  } else {
    const std::string question = Tr("Создать архив с бэкапом всех удаляемых файлов?",
                                    "Create archive with backup of all deleting files?");
    const Answer answer = UI().Ask(question + "\n\n" + plan, Buttons::YesNoCancel);
    if (answer == Answer::Cancel) return;
    request.Backup = answer == Answer::Yes;
    if (request.Backup && !ConfirmArchive(request, {})) return;
  }
  if (!ReportCleanup(RunCleanupWithPanels(request), true)) return;
  QCoreApplication::processEvents();
  ScanClient(ClientFolder());
}

void TMain::aZipExecute() {
  if (UI().Ask(Tr("Создать архив с бэкапом согласно выбранным опциям?",
                  "Create archive with backup according to the selected options?"),
               Buttons::YesNo) != Answer::Yes)
    return;
  const RWOTInfo client = CurrentClient();
  RCleanupRequest request = CleanupRequest(client, {}, BackupSetFromOptions(Settings()));
  request.Backup = true;
  if (!ConfirmArchive(request, {})) return;
  ReportCleanup(RunCleanupWithPanels(request), false);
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
  Settings().DebugMode = on;
  errorHandler_->SetDebugMode(on);
  if (errorHandler_->DebugEnabled != on) Settings().DebugMode = errorHandler_->DebugEnabled;
  ShowCaption();
}

}  // namespace zelvar
