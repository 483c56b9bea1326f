// The window's restore: what comes back is shown by place with the conflicts marked, the
// question names the conflicts, and the restore puts the files back.
#include "tests/ui/WindowFixture.h"

#include "client/WOTInfoReader.h"
#include "console/ConsoleRun.h"
#include "tests/support/TempTree.h"
#include "ui/RestoreWindow.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

// Runs the restore against a real archive: the fixture cleans the demo client through the console
// with a backup and wraps the archive's path in a request. A restore window built from that
// request is planned first, which fills its tree, and then restored, which asks its question and
// reports the outcome. Answers must be queued in the scripted interface before the call that asks,
// because it is consulted during that call. The last test reaches the same window through the main
// window's cleanup.
class RestoreWindowTest : public WindowFixture {
 protected:
  // A backed-up cleanup of the demo client; the archive's path.
  std::string CleanedWithBackup() {
    const fs::path backups = temp_.Path() / "cleanup-backups";
    // EXPECT rather than ASSERT, since a fatal assertion can return only from a void function;
    // after a failed run the helper still goes on.
    EXPECT_EQ(RunConsole({"--wot-path=" + Demo().ClientDir.string(), "--backup-all", "--del-all", "--no-progress",
                          "--not-send-stats", "--not-connect-server", "--not-download-extendedlist",
                          "--backup-path=" + backups.string(), "--report=" + (temp_.Path() / "r.json").string()})
                  .ExitCode,
              0);
    SetUserInterface(&ui_);  // the console run put the default one back
    // The folder belongs to this run alone, so its first entry is taken as the archive; an empty
    // folder gives an empty path.
    for (const auto& entry : fs::directory_iterator(backups)) return entry.path().string();
    return {};
  }
  RRestoreRequest Request(const std::string& archive) {
    RRestoreRequest request;
    request.ArchivePath = archive;
    request.LibraryPath = SevenZipDllPath;
    request.Client = GetWOTInfo(Demo().ClientDir.string());
    return request;
  }
};

TEST_F(RestoreWindowTest, ShowsWhatComesBackAndRestoresItReplacingConflictsWhenTold) {
  const std::string archive = CleanedWithBackup();
  const fs::path mod = Demo().ClientDir / "res_mods/1.26.1.0/scripts/client/gui/mods/mod_demo.pyc";
  // Proves that the cleanup removed the file, so the different content written next is what makes
  // the conflict.
  ASSERT_FALSE(fs::exists(mod));
  fs::create_directories(mod.parent_path());
  std::ofstream(mod) << "the user's own";

  TRestoreWindow window(nullptr, Request(archive));
  ASSERT_TRUE(window.Plan());
  QTreeWidget* tree = window.Tree();
  ASSERT_GE(tree->topLevelItemCount(), 2);
  EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("Client folder ("))
      << tree->topLevelItem(0)->text(0).toStdString();
  bool conflictMarked = false;
  for (int g = 0; g < tree->topLevelItemCount(); ++g)
    for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
      conflictMarked = conflictMarked || tree->topLevelItem(g)->child(i)->text(0) ==
                                             QString::fromStdString(mod.string() + "  — other content here, kept");
  EXPECT_TRUE(conflictMarked);
  EXPECT_TRUE(fs::exists(Demo().ClientDir / "mods") &&
              !fs::exists(Demo().ClientDir / "mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"))
      << "planning writes nothing";

  // Without this Yes the empty script would answer No.
  ui_.Answers({Answer::Yes});
  ASSERT_TRUE(window.Restore());
  ASSERT_EQ(ui_.Questions().size(), 1u);
  EXPECT_NE(ui_.Questions()[0].Text.find(mod.string()), std::string::npos) << "the question names the conflict";
  EXPECT_NE(test::ReadWholeFile(mod), "the user's own");
  EXPECT_TRUE(fs::exists(Demo().ClientDir / "mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"));
  EXPECT_TRUE(window.Done().Complete());
  ASSERT_FALSE(ui_.Messages().empty());
  EXPECT_NE(ui_.Messages().back().find("Files restored: "), std::string::npos) << ui_.Messages().back();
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
  // The cleanup does not return while the restore window is modal, so a timer inspects and closes
  // it from the nested event loop. Ticks that find no window, or another one, just wait for the
  // next.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* restore = qobject_cast<TRestoreWindow*>(QApplication::activeModalWidget());
    if (restore == nullptr) return;
    poll.stop();
    opened = restore->Archive();
    comingBack = restore->Planned().Items.size();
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
  // The 9 skips "Archive: " itself. In "Removed: 3\nArchive: /a.zip\n" the label starts at 11, the
  // path at 20, and the newline at 26 gives a length of 6.
  const std::size_t at = summary.find("Archive: ") + 9;
  EXPECT_EQ(opened, summary.substr(at, summary.find('\n', at) - at));
  EXPECT_GT(comingBack, 0u);
}

}  // namespace
}  // namespace zelvar::test
