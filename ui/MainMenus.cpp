/*
 * Builds the settings, open and region menus once and refreshes them each time they are about to
 * show. Settings items are tied to boolean members of RSettingsGlobals through pointers to
 * members, and settingsItems_ keeps the pairs so that pMenuPopup can tick them from the current
 * values. The open menu reuses actions made by CreateActions, which therefore has to run first.
 */
#include "ui/MainWindow.h"

#include "frontend/WindowRules.h"
#include "ui/Icons.h"
#include "ui/RestoreWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace zelvar {
namespace {

QAction* CheckItem(QMenu* menu, const char* name) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(QLatin1String(name));
  item->setCheckable(true);
  return item;
}

}  // namespace

void TMain::CreateMenus() {
  pmSettings_ = new QMenu(this);
  pmSettings_->setObjectName(QStringLiteral("pmSettings"));
  // The items this build cannot honour say why.
  pmSettings_->setToolTipsVisible(true);
  // Makes a tickable item for one setting: a click writes the member and refreshes the actions.
  // The item starts without text; its caption id is stored with it, so the text can be set for
  // whichever language is in use.
  auto add = [this](QMenu* menu, const char* name, bool RSettingsGlobals::*setting, TextId caption) {
    QAction* item = CheckItem(menu, name);
    settingsItems_.push_back({item, setting, caption});
    connect(item, &QAction::triggered, this, [this, setting](bool checked) {
      Settings().*setting = checked;
      UpdateActions();
    });
    return item;
  };
  add(pmSettings_, "PMAutoStart", &RSettingsGlobals::ScanOnStartup, sScanOnStartup);
  add(pmSettings_, "PMWotConnect", &RSettingsGlobals::ConnectToGameServer, sConnectUpdateServer);
  add(pmSettings_, "PMExtListDownload", &RSettingsGlobals::DownloadExtendedList, sDownloadExtendedList);
  pmSettings_->addSeparator();
  add(pmSettings_, "PMSaveSelectedComponents", &RSettingsGlobals::SaveSelectedComponents, sRememberComponents);
  QAction* remember =
      add(pmSettings_, "PMSaveSelectedClientPath", &RSettingsGlobals::SaveSelectedClientPath, sRememberClient);
  // A second handler on the same signal. Qt calls handlers in the order they were connected, so
  // the setting already has its new value when RememberToggled runs.
  connect(remember, &QAction::triggered, this, [this](bool checked) { logic_.RememberToggled(checked); });
  PMWotSearch_ = pmSettings_->addMenu(QString());
  PMWotSearch_->setObjectName(QStringLiteral("PMWotSearch"));
  add(PMWotSearch_, "PMWotSearchInLocal", &RSettingsGlobals::SearchInCurrentFolder, sInCurrentFolder);
  add(PMWotSearch_, "PMWotSearchInRegistry", &RSettingsGlobals::SearchInRegistry, sInRegistry);
  PMBackup_ = pmSettings_->addMenu(QString());
  PMBackup_->setObjectName(QStringLiteral("PMBackup"));
  PMBackupCompress_ = PMBackup_->addMenu(QString());
  PMBackupCompress_->setObjectName(QStringLiteral("PMBackupCompress"));
  compressGroup_ = new QActionGroup(this);
  // Choosing one level unticks the others, and a click on the ticked one leaves it ticked.
  compressGroup_->setExclusive(true);
  static const char* const kCompressNames[4] = {"PMCompress0", "PMCompress1", "PMCompress5", "PMCompress7"};
  // Item i stands for kCompressLevels[i], and pMenuPopup uses the index from CompressItem for the
  // same array, so names, levels and items must keep one order.
  for (int i = 0; i < 4; ++i) {
    PMCompress_[i] = CheckItem(PMBackupCompress_, kCompressNames[i]);
    compressGroup_->addAction(PMCompress_[i]);
    connect(PMCompress_[i], &QAction::triggered, this,
            [i] { Settings().BackupCompressRatio = TWindowLogic::kCompressLevels[i]; });
  }
  add(PMBackup_, "PMGenBackupFileName", &RSettingsGlobals::BackupUniqueName, sUniqueNames);
  pmSettings_->addSeparator();
  add(pmSettings_, "PMAutoCheckUpdate", &RSettingsGlobals::AutoCheckUpdate, sCheckUpdates);
  add(pmSettings_, "PMSendStatistics", &RSettingsGlobals::SendStatistics, sSendStatistics);
  PMTestMode_ = CheckItem(pmSettings_, "PMTestMode");
  // Not made with add, because this mode is switched through logic_ and also changes the window's
  // caption.
  connect(PMTestMode_, &QAction::triggered, this, &TMain::PMTestModeClick);
  connect(pmSettings_, &QMenu::aboutToShow, this, &TMain::pMenuPopup);
  connect(sbOptions_, &QToolButton::clicked, this, [this] { pmSettings_->popup(QCursor::pos()); });

  pmOpen_ = new QMenu(this);
  pmOpen_->setObjectName(QStringLiteral("pmOpen"));
  pmOpen_->addAction(aOpenBackUp_);
  pmOpen_->addSeparator();
  pmOpen_->addAction(aOpenGame_);
  pmOpen_->addAction(aOpenMods_);
  pmOpen_->addAction(aOpenResMods_);
  pmOpen_->addSeparator();
  // Client and backup folder are passed as functions, not values, since both can change after the
  // menu is built.
  AddRestoreEntry(
      pmOpen_, this, [] { return CurrentClient(); },
      [this] { return BackupFolderOf(eBackupFile_->text().toStdString()); }, [this] { bScanClick(); });
  // Refreshed at opening, so the entries match the backup path as it is typed now.
  connect(pmOpen_, &QMenu::aboutToShow, this, &TMain::UpdateActions);
  connect(sbView_, &QToolButton::clicked, this, [this] { pmOpen_->popup(QCursor::pos()); });

  pmRegion_ = new QMenu(this);
  pmRegion_->setObjectName(QStringLiteral("pmRegion"));
  static const char* const kRegionItems[4][2] = {
      {"RURegion1", "- RU"}, {"EURegion1", "- EU"}, {"NARegion1", "- NA"}, {"ASIARegion1", "- ASIA"}};
  // Same order as kRegionItems; the shared index is also the region number given to RegionClick: 0
  // RU, 1 EU, 2 NA, 3 ASIA.
  const Flag flags[4] = {Flag::Russia, Flag::Europe, Flag::NorthAmerica, Flag::Asia};
  for (int i = 0; i < 4; ++i) {
    QAction* item = pmRegion_->addAction(FlagIcon(flags[i]), QLatin1String(kRegionItems[i][1]));
    item->setObjectName(QLatin1String(kRegionItems[i][0]));
    connect(item, &QAction::triggered, this, [this, i] { RegionClick(i); });
  }
}

void TMain::pMenuPopup() {
  RSettingsGlobals& s = Settings();
  for (const RSettingsItem& item : settingsItems_) {
    // Off and unavailable when the build lacks what it needs; the setting itself stays.
    const bool possible = !WhyUnavailable(logic_.Build(), item.Setting);
    item.Item->setEnabled(possible);
    // An unavailable setting shows as off even when it is stored as on. setChecked does not emit
    // triggered, so the stored value is not overwritten by this display.
    item.Item->setChecked(possible && s.*item.Setting);
  }
  PMTestMode_->setChecked(s.DebugMode);
  // Ticking this one is enough, as the exclusive group unticks the level shown before.
  PMCompress_[TWindowLogic::CompressItem(s)]->setChecked(true);
}

}  // namespace zelvar
