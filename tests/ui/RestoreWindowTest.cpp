// The window's restore: it opens at once and shows its progress before the backup is read,
// lists what comes back by place below each place's folder with the conflicts marked, the
// question names the conflicts, and the restore puts the files back.
#include "tests/ui/WindowFixture.h"

#include "client/WOTInfoReader.h"
#include "console/ConsoleRun.h"
#include "tests/support/RunContextForTests.h"
#include "tests/support/TempTree.h"
#include "ui/RestoreWindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

class RestoreWindowTest : public WindowFixture {
 protected:
  // A backed-up cleanup of the demo client; the archive's path.
  std::string CleanedWithBackup() {
    const fs::path backups = temp_.Path() / "cleanup-backups";
    RRunContext console = test::RunContextForTests(context_.Settings.BackupFileName);  // a run of its own
    EXPECT_EQ(RunConsole({"--wot-path=" + Demo().ClientDir.string(), "--backup-all", "--del-all", "--no-progress",
                          "--not-send-stats", "--not-connect-server", "--not-download-extendedlist",
                          "--backup-path=" + backups.string(), "--report=" + (temp_.Path() / "r.json").string()},
                         console)
                  .ExitCode,
              0);
    SetUserInterface(&ui_);  // the console run put the default one back
    for (const auto& entry : fs::directory_iterator(backups)) return entry.path().string();
    return {};
  }
  RRestoreRequest Request(const std::string& archive) {
    RRestoreRequest request;
    request.ArchivePath = archive;
    request.LibraryPath = context_.SevenZipLibrary;
    request.Client = GetWOTInfo(Demo().ClientDir.string());
    return request;
  }
  static QTreeWidgetItem* Line(QTreeWidget* tree, const QString& text) {
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
      for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
        if (tree->topLevelItem(g)->child(i)->text(0) == text) return tree->topLevelItem(g)->child(i);
    return nullptr;
  }
};

TEST_F(RestoreWindowTest, ShowsWhatComesBackBelowItsFolderAndRestoresItReplacingConflictsWhenTold) {
  const std::string archive = CleanedWithBackup();
  const fs::path mod = Demo().ClientDir / "res_mods/1.26.1.0/scripts/client/gui/mods/mod_demo.pyc";
  ASSERT_FALSE(fs::exists(mod));
  fs::create_directories(mod.parent_path());
  std::ofstream(mod) << "the user's own";

  TRestoreWindow window(nullptr, Request(archive), kEnglish);
  window.resize(320, 300);
  window.show();
  QTRY_VERIFY_WITH_TIMEOUT(window.Logic().PlanRead(), 30000);
  QTRY_VERIFY(window.RestoreButton()->isEnabled());
  QTreeWidget* tree = window.Tree();
  ASSERT_GE(tree->topLevelItemCount(), 2);
  EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("Client folder ("))
      << tree->topLevelItem(0)->text(0).toStdString();
  QTreeWidgetItem* conflict =
      Line(tree, QStringLiteral("res_mods/1.26.1.0/scripts/client/gui/mods/mod_demo.pyc  — other content here, kept"));
  ASSERT_NE(conflict, nullptr) << "named below the client folder";
  EXPECT_EQ(conflict->toolTip(0).toStdString(), mod.string()) << "the full path is the hint";
  // The view lays its columns out after the lines arrive: wait for it, not for a guess.
  QTRY_VERIFY2(tree->horizontalScrollBar()->maximum() > 0, "a long path scrolls sideways instead of being cut");
  EXPECT_TRUE(fs::exists(Demo().ClientDir / "mods") &&
              !fs::exists(Demo().ClientDir / "mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"))
      << "reading writes nothing";

  ui_.Answers({Answer::Yes});
  QTest::mouseClick(window.RestoreButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 30000);
  ASSERT_EQ(ui_.Questions().size(), 1u);
  EXPECT_NE(ui_.Questions()[0].Text.find(mod.string()), std::string::npos) << "the question names the conflict";
  EXPECT_NE(test::ReadWholeFile(mod), "the user's own");
  EXPECT_TRUE(fs::exists(Demo().ClientDir / "mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"));
  EXPECT_TRUE(window.Logic().Done().Complete());
  ASSERT_FALSE(ui_.Messages().empty());
  EXPECT_TRUE(ui_.Messages().back().starts_with("Restored: ")) << ui_.Messages().back();
}

// The window is drawn, with its progress and Stop, while the backup has not been read yet:
// the reading waits at a gate until the first paint is seen.
TEST_F(RestoreWindowTest, TheWindowIsPaintedWithItsProgressBeforeTheBackupIsRead) {
  const std::string archive = CleanedWithBackup();
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  const auto release = [&] {
    {
      std::lock_guard guard(lock);
      open = true;
    }
    opened.notify_all();
  };
  // A failed check below must not leave the reader waiting while the window is destroyed.
  struct TRelease {
    std::function<void()> Run;
    ~TRelease() { Run(); }
  } releaseAtEnd{release};
  TRestoreWindow window(nullptr, Request(archive), kEnglish, [&](const RRestoreRequest& request, TJobControl& job) {
    {
      std::unique_lock guard(lock);
      opened.wait(guard, [&] { return open; });
    }
    return RestoreBackup(request, job);
  });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage painted = window.grab().toImage();
  EXPECT_FALSE(painted.isNull());
  EXPECT_TRUE(window.Progress()->isVisible());
  EXPECT_EQ(window.Progress()->format(), QStringLiteral("Reading the backup…"));
  EXPECT_EQ(window.Progress()->maximum(), 0) << "a busy bar while the size is not known";
  EXPECT_TRUE(window.StopButton()->isEnabled());
  EXPECT_FALSE(window.RestoreButton()->isEnabled());
  EXPECT_EQ(window.Tree()->topLevelItemCount(), 0);
  release();
  QTRY_VERIFY_WITH_TIMEOUT(window.Logic().PlanRead(), 30000);
  QTRY_VERIFY(!window.Progress()->isVisible());
  EXPECT_GE(window.Tree()->topLevelItemCount(), 1);
  EXPECT_TRUE(window.RestoreButton()->isEnabled());
  EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(RestoreWindowTest, TheFolderMenuOffersTheRestore) {
  TMain& w = Open();
  QAction* entry = w.findChild<QAction*>(QStringLiteral("aRestoreBackup"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("Restore from backup…"));
}

// The summary of a backed-up cleanup offers "Restore…", which opens the restore window with
// that archive instead of the open dialog.
TEST_F(RestoreWindowTest, TheSummaryOfABackedUpCleanupOpensTheRestoreOfItsArchive) {
  TMain& w = OpenScanned();
  std::string opened;
  std::size_t comingBack = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* restore = qobject_cast<TRestoreWindow*>(QApplication::activeModalWidget());
    if (restore == nullptr || !restore->Logic().PlanRead()) return;
    poll.stop();
    opened = restore->Logic().Archive();
    comingBack = restore->Logic().Planned().Items.size();
    restore->reject();
  });
  poll.start(10);
  ui_.Answers({Answer::Yes});
  ui_.ChooseAction("Restore…");
  w.aDeleteExecute();
  poll.stop();
  std::string summary;
  for (const auto& box : ui_.Boxes())
    if (box.Kind == "action") summary = box.Text;
  ASSERT_TRUE(summary.ends_with("[Open folder][Restore…]")) << summary;
  const std::size_t at = summary.find("Archive: ") + 9;
  EXPECT_EQ(opened, summary.substr(at, summary.find('\n', at) - at));
  EXPECT_GT(comingBack, 0u);
}

}  // namespace
}  // namespace zelvar::test
