#include "tests/ui/WindowFixture.h"

#include <QAction>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

class DeleteCommandTest : public WindowFixture {
 protected:
  fs::path ModFile() { return Demo().ClientDir / "res_mods/1.26.1.0/scripts/client/gui/mods/mod_demo.pyc"; }
  fs::path Replays() { return Demo().ClientDir / "replays"; }
  fs::path Archive() const { return Settings().BackupFileName; }
  void PlantOldArchive() {
    fs::create_directories(Archive().parent_path());
    std::ofstream(Archive()) << "old";
  }
  bool ArchiveIsZipWithMods() const {
    const std::string command = "unzip -l '" + Archive().string() + "' 2>/dev/null | grep -q mod_demo.pyc";
    return std::system(command.c_str()) == 0;
  }
};

TEST_F(DeleteCommandTest, WithBackupsOffItDeletesAtOnceWithoutAQuestion) {
  Settings().BackupEnabled = false;
  TMain& w = OpenScanned();
  ASSERT_TRUE(fs::exists(ModFile()));
  w.aDeleteExecute();
  EXPECT_TRUE(ui_.Questions().empty());
  EXPECT_FALSE(fs::exists(ModFile()));
  EXPECT_FALSE(fs::exists(Archive()));
  // Replays are not selected by default and stay; the rescan shows what is left.
  EXPECT_FALSE(fs::is_empty(Replays()));
  EXPECT_EQ(w.ClientState(), 3);
  EXPECT_EQ(w.Tree()->Components()->Tree().NodeOf(ntResModsFolder), -1);
}

TEST_F(DeleteCommandTest, WithoutAnArchiveItAsksThreeWaysAndNoDeletesWithoutBackup) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::No});
  w.aDeleteExecute();
  ASSERT_EQ(ui_.Questions().size(), 1u);
  EXPECT_EQ(ui_.Questions()[0].Text, "Create archive with backup of all deleting files?");
  EXPECT_EQ(ui_.Questions()[0].Choice, Buttons::YesNoCancel);
  EXPECT_FALSE(fs::exists(ModFile()));
  EXPECT_FALSE(fs::exists(Archive()));
}

TEST_F(DeleteCommandTest, CancelDeletesNothingAndKeepsTheTree) {
  TMain& w = OpenScanned();
  const std::string caption = RootCaption();
  ui_.Answers({Answer::Cancel});
  w.aDeleteExecute();
  EXPECT_TRUE(fs::exists(ModFile()));
  EXPECT_FALSE(fs::exists(Archive()));
  EXPECT_EQ(RootCaption(), caption);
  EXPECT_EQ(w.ClientState(), 3);
}

TEST_F(DeleteCommandTest, YesBacksUpTheCheckedComponentsBeforeDeletingThem) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::Yes});
  w.aDeleteExecute();
  EXPECT_TRUE(ui_.Errors().empty());
  EXPECT_TRUE(ArchiveIsZipWithMods());
  EXPECT_FALSE(fs::exists(ModFile()));
}

TEST_F(DeleteCommandTest, AnExistingArchiveGetsOnlyTheTwoWayQuestion) {
  struct RCase {
    Answer Reply;
    bool Deleted;
  };
  for (const RCase& c : {RCase{Answer::No, false}, RCase{Answer::Yes, true}}) {
    demo_.reset();
    fs::remove_all(temp_.Path() / "prefix");
    PlantOldArchive();
    TMain& w = OpenScanned();
    const std::size_t asked = ui_.Questions().size();
    ui_.Answers({c.Reply});
    w.aDeleteExecute();
    ASSERT_EQ(ui_.Questions().size(), asked + 1);
    EXPECT_EQ(ui_.Questions().back().Text, "Backup file already exists and will be overwritten. Continue?");
    EXPECT_EQ(ui_.Questions().back().Choice, Buttons::YesNo);
    EXPECT_EQ(fs::exists(ModFile()), !c.Deleted);
    EXPECT_EQ(ArchiveIsZipWithMods(), c.Deleted);  // No leaves the old file as it was
  }
}

TEST_F(DeleteCommandTest, AFailedBackupDeletesNothing) {
  SevenZipDllPath = (temp_.Path() / "no-such-7z.so").string();
  TMain& w = OpenScanned();
  ui_.Answers({Answer::Yes});
  w.aDeleteExecute();
  ASSERT_EQ(ui_.Errors().size(), 1u);
  EXPECT_EQ(ui_.Errors()[0], "Could not create the backup, the delete operation was canceled.");
  EXPECT_TRUE(fs::exists(ModFile()));
}

TEST_F(DeleteCommandTest, BackupNowAsksFirstAndPacksByTheOptions) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::No});
  w.aZipExecute();
  EXPECT_FALSE(fs::exists(Archive()));
  ui_.Answers({Answer::Yes});
  w.aZipExecute();
  EXPECT_EQ(ui_.Questions().back().Text, "Create archive with backup according to the selected options?");
  EXPECT_TRUE(ArchiveIsZipWithMods());
  EXPECT_TRUE(fs::exists(ModFile()));  // backing up deletes nothing
}

}  // namespace
}  // namespace zelvar::test
