/*
 * Checks the tree the update information window builds from the server's answer. A test fills the
 * shared server data first, then asks for the root, which runs the window's show handler and hands
 * back the freshly built top item; the captions below it are compared as plain text. Changing the
 * data after the root was fetched has no effect on the items already read, so the order is data,
 * root, checks.
 */
#include "integrity/WOTUpdate.h"
#include "ui/UpdateInfoWindow.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zelvar {
namespace {

std::string TextOf(const QTreeWidgetItem* item) { return item->text(0).toStdString(); }

class UpdateInfoTest : public testing::Test {
 protected:
  // Runs the show handler by hand, so no window has to appear. An empty tree gives null, hence the
  // check for null before the root is used.
  QTreeWidgetItem* Root() {
    window_.FormShow();
    return window_.Tree()->topLevelItem(0);
  }
  // Searches direct children only and takes the first whose caption matches exactly; null when
  // there is none.
  static QTreeWidgetItem* Child(QTreeWidgetItem* item, const std::string& caption) {
    for (int i = 0; i < item->childCount(); ++i)
      if (TextOf(item->child(i)) == caption) return item->child(i);
    return nullptr;
  }

  // Declared before the window, which receives it in its constructor: members are built in this
  // order and destroyed in reverse.
  RWOTUpdate server_;
  TFUpdateInfo window_{nullptr, 1, server_};
};

TEST_F(UpdateInfoTest, BeforeAnyCheckTheRootSaysNotLoadedAndEveryGroupHoldsNotFound) {
  server_ = RWOTUpdate{};
  QTreeWidgetItem* root = Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(window_.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(TextOf(root), "Client information not loaded");
  ASSERT_EQ(root->childCount(), 10);
  EXPECT_EQ(TextOf(root->child(0)), "Client version: unknown");
  EXPECT_EQ(TextOf(root->child(4)), "Language: unknown");
  EXPECT_EQ(TextOf(root->child(5)), "Repository: not found");
  for (const char* group : {"Client-files", "Locale-files", "SDContent-files", "HDContent-files"}) {
    QTreeWidgetItem* g = Child(root, group);
    ASSERT_NE(g, nullptr) << group;
    ASSERT_EQ(g->childCount(), 1);
    EXPECT_EQ(TextOf(g->child(0)), "Not found");
    EXPECT_FALSE(g->isExpanded());
  }
  EXPECT_TRUE(root->isExpanded());
}

TEST_F(UpdateInfoTest, ServerDataFillTheVersionsAndOneChildPerFile) {
  RWOTUpdate& u = server_;
  u = RWOTUpdate{};
  u.Error = false;
  // The root's caption comes from this text, trimmed and split at the #: " 1.2.3 #456 " becomes
  // "1.2.3 build 456". The client's own version line uses the separate field below.
  u.ServerVersionXML = "<version.xml>\r\n  <version> 1.2.3 #456 </version>\r\n</version.xml>";
  u.Client.Version = "1.2.3.0";
  u.Localization = "RU";
  u.Repository = "http://dl.example/wot/";
  // Sizes in bytes, chosen for both units: 1536 / 1024 = 1.50 Kb, and 3 << 20 = 3145728 = 3.00 MB.
  u.Client.Files = {{"res/packages/a.pkg", 1536}, {"res/packages/b.pkg", 2048}, {"WorldOfTanks.exe", 3 << 20}};
  // Built twice: each showing starts from scratch.
  Root();
  QTreeWidgetItem* root = Root();
  EXPECT_EQ(window_.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(TextOf(root), "Client 1.2.3 build 456");
  EXPECT_EQ(TextOf(root->child(0)), "Client version: 1.2.3.0");
  EXPECT_EQ(TextOf(root->child(1)), "Locale version: unknown");
  EXPECT_EQ(TextOf(root->child(4)), "Language: RU");
  EXPECT_EQ(TextOf(root->child(5)), "Repository: http://dl.example/wot/");
  QTreeWidgetItem* files = Child(root, "Client-files");
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->childCount(), 3);
  EXPECT_EQ(TextOf(files->child(0)), "res/packages/a.pkg (1.50 Kb)");
  EXPECT_EQ(TextOf(files->child(2)), "WorldOfTanks.exe (3.00 MB)");
}

}  // namespace
}  // namespace zelvar
