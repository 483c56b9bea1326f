// The tree's context menu on mods packages, drawn by the Qt window over real packages.
#include "tests/support/ModPackages.h"
#include "tests/ui/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include <filesystem>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

// The object names of a menu's items, in order.
std::vector<std::string> Names(const QMenu& menu) {
  std::vector<std::string> names;
  for (const QAction* a : menu.actions()) names.push_back(a->objectName().toStdString());
  return names;
}

class ModsMenuTest : public WindowFixture {
 protected:
  // A real package in the demo client's current folder.
  fs::path AddZoom() {
    const std::string client = fs::relative(Demo().ClientDir, temp_.Root()).generic_string() + "/";
    const std::string relative = client + "mods/" + Demo().Version + "/com.a.zoom_1.2.wotmod";
    MakePackage(temp_, relative,
                {{"meta.xml", MetaXml("com.a.zoom", "1.2", "Zoom", "Zooms out.")}, {"res/gui/zoom.xml", "z"}});
    return temp_.Path(relative);
  }
  int NodeOfFile(const std::string& fileName) const {
    const TScanTree& tree = window_->Tree()->Components()->Tree();
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
      if (tree.Nodes[i].Package && tree.Nodes[i].Package->FileName == fileName) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(ModsMenuTest, APackagesMenuDisablesItAndTheTreeShowsItGreyed) {
  const fs::path zoom = AddZoom();
  TMain& w = OpenScanned();
  const int node = NodeOfFile("com.a.zoom_1.2.wotmod");
  ASSERT_GE(node, 0);
  TComponentsModel& model = *w.Tree()->Components();
  EXPECT_TRUE(model.data(model.IndexOf(node), Qt::ToolTipRole).toString().contains("id: com.a.zoom"));

  const std::unique_ptr<QMenu> menu = w.TreeMenu(node);
  EXPECT_EQ(Names(*menu), std::vector<std::string>{"aDisableMod"});
  QAction* disable = menu->actions().front();
  EXPECT_TRUE(disable->isEnabled());
  EXPECT_EQ(disable->text().toStdString(), "Disable");

  ui_.Answers({Answer::Yes});
  disable->trigger();
  EXPECT_FALSE(fs::exists(zoom));
  EXPECT_TRUE(fs::exists(zoom.string() + ".disabled"));
  const int after = NodeOfFile("com.a.zoom_1.2.wotmod.disabled");
  ASSERT_GE(after, 0) << "the tree is scanned again";
  EXPECT_EQ(model.data(model.IndexOf(after), Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));
  EXPECT_EQ(Names(*w.TreeMenu(after)), std::vector<std::string>{"aEnableMod"});
}

// The names of the menu that pops up while event goes to target; none when no menu came.
std::vector<std::string> MenuShownBy(QObject* target, QEvent& event) {
  std::vector<std::string> shown;
  // Fires inside the menu's own loop; stopped when no menu came.
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      shown = Names(*popup);
      popup->close();
    }
  });
  closer.start(0);
  QApplication::sendEvent(target, &event);
  closer.stop();
  return shown;
}

TEST_F(ModsMenuTest, ARightClickOrTheMenuKeyOpensTheMenuOfTheNode) {
  AddZoom();
  TMain& w = OpenScanned();
  TComponentsView& view = *w.Tree();
  view.expandAll();
  const TScanTree& tree = view.Components()->Tree();
  const auto menuAt = [&](int node) {
    const QPoint at = view.visualRect(view.Components()->IndexOf(node)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    return MenuShownBy(view.viewport(), click);
  };
  const int zoom = NodeOfFile("com.a.zoom_1.2.wotmod");
  EXPECT_EQ(menuAt(zoom), std::vector<std::string>{"aDisableMod"});
  EXPECT_EQ(menuAt(tree.NodeOf(ntModsFolder)),
            (std::vector<std::string>{"aTreeSafeModeOn", "aTreeSafeModeOff", "aTreeCarryOverMods"}));
  // Nodes without mods actions open nothing.
  EXPECT_TRUE(menuAt(tree.NodeOf(ntCache)).empty());

  // The menu key or Shift+F10: the current node's menu. On a desktop the platform makes the
  // event; offscreen it is sent to the window as the platform sends it.
  view.setCurrentIndex(view.Components()->IndexOf(zoom));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  view.setFocus();
  QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, {});
  EXPECT_EQ(MenuShownBy(w.windowHandle(), key), std::vector<std::string>{"aDisableMod"});
}

}  // namespace
}  // namespace zelvar::test
