/*
 * Builds the main window's menus and routes their choices to logic_. The settings, open and region
 * menus are made once and kept, while the tree's context menu is built anew for each request from
 * the state at that moment. Kept items are tied to a TControl, through Bind or directly in bound_,
 * and start with empty captions. Menus refresh state just before they show: the settings and open
 * menus on aboutToShow, the tree menu through a Tick.
 */
#include "ui/MainWindow.h"

#include "frontend/NodeMenu.h"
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

// The names of the tree menu's items, for tests and accessibility.
const char* TreeItemName(TControl control) {
  switch (control) {
    case TControl::DisableMod: return "aDisableMod";
    case TControl::EnableMod: return "aEnableMod";
    case TControl::SafeModeOn: return "aTreeSafeModeOn";
    case TControl::SafeModeOff: return "aTreeSafeModeOff";
    case TControl::CarryOverMods: return "aTreeCarryOverMods";
    // Every other control shares this name, so a lookup by object name cannot tell two such items
    // apart.
    default: return "aTreeItem";
  }
}

QAction* CheckItem(QMenu* menu, const char* name) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(QLatin1String(name));
  item->setCheckable(true);
  return item;
}

}  // namespace

// Runs after CreateControls and CreateActions, since it uses sbOptions_, sbView_ and tree_ and
// puts the a... actions into pmOpen_ by pointer.
void TMain::CreateMenus() {
  pmSettings_ = new QMenu(this);
  pmSettings_->setObjectName(QStringLiteral("pmSettings"));
  // The items this build cannot honour say why.
  pmSettings_->setToolTipsVisible(true);
  auto add = [this](QMenu* menu, const char* name, TControl control) { Bind(control, nullptr, CheckItem(menu, name)); };
  auto submenu = [this](QMenu* menu, const char* name, TControl control) {
    QMenu* sub = menu->addMenu(QString());
    sub->setObjectName(QLatin1String(name));
    // A submenu has no item of its own, so its menuAction stands for it in bound_. The control's
    // numeric value is the index and must lie within bound_.
    bound_[static_cast<std::size_t>(control)] = {nullptr, sub->menuAction()};
    return sub;
  };
  add(pmSettings_, "PMAutoStart", TControl::ScanOnStartup);
  add(pmSettings_, "PMWotConnect", TControl::ConnectServer);
  add(pmSettings_, "PMExtListDownload", TControl::DownloadExtendedList);
  pmSettings_->addSeparator();
  add(pmSettings_, "PMSaveSelectedComponents", TControl::RememberComponents);
  add(pmSettings_, "PMSaveSelectedClientPath", TControl::RememberClient);
  QMenu* search = submenu(pmSettings_, "PMWotSearch", TControl::SearchMenu);
  add(search, "PMWotSearchInLocal", TControl::SearchInCurrentFolder);
  add(search, "PMWotSearchInRegistry", TControl::SearchInRegistry);
  QMenu* backup = submenu(pmSettings_, "PMBackup", TControl::BackupMenu);
  QMenu* compress = submenu(backup, "PMBackupCompress", TControl::CompressionMenu);
  compressGroup_ = new QActionGroup(this);
  // Checking one level unchecks the other three.
  compressGroup_->setExclusive(true);
  static const char* const kCompressNames[4] = {"PMCompress0", "PMCompress1", "PMCompress5", "PMCompress7"};
  const TControl levels[4] = {TControl::CompressNone, TControl::CompressFast, TControl::CompressNormal,
                              TControl::CompressMaximum};
  // Names and levels pair by index, so both arrays must keep the same order: i = 2 gives
  // PMCompress5 with CompressNormal.
  for (int i = 0; i < 4; ++i) {
    QAction* item = CheckItem(compress, kCompressNames[i]);
    compressGroup_->addAction(item);
    Bind(levels[i], nullptr, item);
  }
  add(backup, "PMGenBackupFileName", TControl::UniqueNames);
  pmSettings_->addSeparator();
  add(pmSettings_, "PMAutoCheckUpdate", TControl::CheckUpdates);
  add(pmSettings_, "PMSendStatistics", TControl::SendStatistics);
  add(pmSettings_, "PMTestMode", TControl::DebugMode);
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
  pmOpen_->addAction(aSafeModeOn_);
  pmOpen_->addAction(aSafeModeOff_);
  pmOpen_->addAction(aCarryOverMods_);
  pmOpen_->addSeparator();
  // The library is read once, here; the client, language and backup folder come from callbacks, so
  // later changes to them are seen. The last callback issues the Scan command.
  AddRestoreEntry(
      pmOpen_, this, [this] { return logic_.Client(); }, logic_.Context().SevenZipLibrary,
      [this] { return unsigned{logic_.State().Language}; }, [this] { return logic_.ShownBackupFolder(); },
      [this] { bScanClick(); });
  // The idle timer also calls UpdateActions, but a refresh here spares the menu from showing
  // states left from its last tick.
  connect(pmOpen_, &QMenu::aboutToShow, this, &TMain::UpdateActions);

  // With this policy a right click only emits the signal, and TreeMenuRequested decides whether a
  // menu appears.
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QWidget::customContextMenuRequested, this, &TMain::TreeMenuRequested);
  connect(sbView_, &QToolButton::clicked, this, [this] { pmOpen_->popup(QCursor::pos()); });

  pmRegion_ = new QMenu(this);
  pmRegion_->setObjectName(QStringLiteral("pmRegion"));
  static const char* const kRegionItems[4] = {"RURegion1", "EURegion1", "NARegion1", "ASIARegion1"};
  const Flag flags[4] = {Flag::Russia, Flag::Europe, Flag::NorthAmerica, Flag::Asia};
  const TControl regions[4] = {TControl::RegionRu, TControl::RegionEu, TControl::RegionNa, TControl::RegionAsia};
  // Three arrays pair by index here: i = 1 gives EURegion1, the Europe flag and RegionEu. Unlike
  // the settings items, these are not checkable.
  for (int i = 0; i < 4; ++i) {
    QAction* item = pmRegion_->addAction(FlagIcon(flags[i]), QString());
    item->setObjectName(QLatin1String(kRegionItems[i]));
    Bind(regions[i], nullptr, item);
  }
}

void TMain::pMenuPopup() { logic_.Command(TControl::SettingsMenu); }

// The caller owns the menu; deleting it also deletes its items and their connections. Captions,
// hints and enabled states are copied in once, so an open menu does not follow later changes.
std::unique_ptr<QMenu> TMain::TreeMenu(int node) {
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("pmTree"));
  menu->setToolTipsVisible(true);
  const RWindowState& state = logic_.State();
  for (const TControl control : NodeMenu(state.Tree, node)) {
    const RControlState& c = state[control];
    QAction* item = menu->addAction(QString::fromStdString(c.Caption));
    item->setObjectName(QLatin1String(TreeItemName(control)));
    item->setEnabled(c.Enabled);
    item->setToolTip(QString::fromStdString(c.Hint));
    // The node goes with the command: the menu names what it was opened on.
    connect(item, &QAction::triggered, this, [this, control, node] { logic_.Command(control, node); });
  }
  return menu;
}

void TMain::TreeMenuRequested(const QPoint& at) {
  // The position is in viewport coordinates, which is what indexAt expects and why the viewport
  // maps it to the screen below. A negative node means there is nothing to open a menu on.
  const int node = model_->NodeOf(tree_->indexAt(at));
  if (node < 0) return;
  logic_.Tick();  // the items' states as they are now
  const std::unique_ptr<QMenu> menu = TreeMenu(node);
  // exec blocks until the menu closes, which keeps the local pointer alive meanwhile; popup would
  // return at once and the menu would be destroyed. A node with no commands shows nothing.
  if (!menu->isEmpty()) menu->exec(tree_->viewport()->mapToGlobal(at));
}

}  // namespace zelvar
