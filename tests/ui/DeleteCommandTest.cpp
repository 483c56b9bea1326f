/*
 * Runs the window's delete and backup commands against a generated client on disk, with the user's
 * answers scripted in ui_. A test scans, queues its answers, runs the command and then compares
 * the boxes shown, the files left and the state of the window. Answers and the timer that presses
 * Stop must be set up before the command, which returns only when all is done. The rule being kept
 * is that files go only after consent and, where a backup was wanted, only after its archive was
 * written.
 */
#include "tests/ui/WindowFixture.h"

#include "platform/LocalTime.h"
#include "tests/support/TempTree.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

// The helpers judge a run by what a user could see, the files on disk and the text of the boxes.
// They rely on the fixture for the window, the client and the settings.
class DeleteCommandTest : public WindowFixture {
 protected:
  fs::path ModFile() { return Demo().ClientDir / "res_mods/1.26.1.0/scripts/client/gui/mods/mod_demo.pyc"; }
  fs::path Replays() { return Demo().ClientDir / "replays"; }
  // Every backup names its own file in the folder of the start-up name.
  fs::path Backups() const { return fs::path(context_.Settings.BackupFileName).parent_path(); }
  // A folder made but left empty counts as no archive, while a half-written file in it does not.
  // The test for existence comes first, because is_empty throws on a missing path.
  bool NoArchive() const { return !fs::exists(Backups()) || fs::is_empty(Backups()); }
  // The archive the last summary names.
  fs::path ReportedArchive() const {
    // Gives an empty path when no box was shown or the last one names no archive, so a test that
    // compares the result fails instead of crashing.
    const std::vector<TScriptedInterface::RBox> boxes = ui_.Boxes();
    if (boxes.empty()) return {};
    const std::string& text = boxes.back().Text;
    const std::size_t at = text.find("Archive: ");
    if (at == std::string::npos) return {};
    // 9 is the length of "Archive: ". If no line end follows, find gives npos, and npos - from is
    // still larger than what is left, so substr takes the text to its end.
    const std::size_t from = at + 9;
    return text.substr(from, text.find('\n', from) - from);
  }
  static void PlantOld(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "old";
  }
  static bool IsZipWithMods(const fs::path& archive) {
    // The archive is listed by the unzip program, so the check does not rest on the code that
    // wrote it. The status is that of grep, the last in the pipe: 0 only if the listing has the
    // mod's name, so a missing or unreadable archive gives false.
    const std::string command = "unzip -l '" + archive.string() + "' 2>/dev/null | grep -q mod_demo.pyc";
    return std::system(command.c_str()) == 0;
  }
  // Backup_<stamp of a second in [from, to]>, numbered or not.
  static bool NamedAtMoment(const fs::path& archive, std::time_t from, std::time_t to) {
    // The command picks its name somewhere between two readings of the clock, and a stamp has
    // whole seconds, so each second of the span is tried.
    for (std::time_t t = from; t <= to; ++t)
      if (archive.filename().string().starts_with("Backup_" + LocalDateTimeStamp(t))) return true;
    return false;
  }
};

TEST_F(DeleteCommandTest, WithBackupsOffItAsksOnceNamingWhatGoes) {
  context_.Settings.BackupEnabled = false;
  // No comes first: it must leave the client whole for the Yes round, which deletes from it.
  for (const Answer reply : {Answer::No, Answer::Yes}) {
    TMain& w = OpenScanned();
    // The scripted boxes pile up over both rounds, so the count is compared with the one before
    // the command.
    const std::size_t asked = ui_.Questions().size();
    ui_.Answers({reply});
    w.aDeleteExecute();
    ASSERT_EQ(ui_.Questions().size(), asked + 1);
    const std::string question = ui_.Questions().back().Text;
    EXPECT_TRUE(question.starts_with("Delete the checked files?\n\nTo be deleted:\n")) << question;
    EXPECT_NE(question.find("\"res_mods\"-folder: 5 files, "), std::string::npos) << question;
    EXPECT_NE(question.find("Total: "), std::string::npos);
    EXPECT_EQ(ui_.Questions().back().Choice, Buttons::YesNo);
    EXPECT_EQ(fs::exists(ModFile()), reply == Answer::No);
  }
  EXPECT_TRUE(NoArchive());
  // Replays are not selected by default and stay; the rescan shows what is left.
  EXPECT_FALSE(fs::is_empty(Replays()));
  EXPECT_EQ(window_->ClientState(), 3);
  // -1 means that the tree has no such node: the rescan found nothing left in res_mods.
  EXPECT_EQ(window_->Tree()->Components()->Tree().NodeOf(ntResModsFolder), -1);
  ASSERT_FALSE(ui_.Messages().empty());
  EXPECT_TRUE(ui_.Messages().back().starts_with("Removed: ")) << ui_.Messages().back();
}

TEST_F(DeleteCommandTest, WithoutAnArchiveItAsksThreeWaysAndNoDeletesWithoutBackup) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::No});
  w.aDeleteExecute();
  ASSERT_EQ(ui_.Questions().size(), 1u);
  const std::string question = ui_.Questions()[0].Text;
  EXPECT_TRUE(question.starts_with("Create archive with backup of all deleting files?\n\nTo be deleted:\n"));
  // The name goes on with a stamp of the moment, so only the part before it can be compared.
  EXPECT_NE(question.find("Archive: " + (Backups() / "Backup_").string()), std::string::npos) << question;
  EXPECT_EQ(ui_.Questions()[0].Choice, Buttons::YesNoCancel);
  EXPECT_FALSE(fs::exists(ModFile()));
  EXPECT_TRUE(NoArchive());
}

TEST_F(DeleteCommandTest, CancelDeletesNothingAndKeepsTheTree) {
  TMain& w = OpenScanned();
  // The root's caption holds the checked and the total size, so an equal caption afterwards shows
  // that neither changed.
  const std::string caption = RootCaption();
  ui_.Answers({Answer::Cancel});
  w.aDeleteExecute();
  EXPECT_TRUE(fs::exists(ModFile()));
  EXPECT_TRUE(NoArchive());
  EXPECT_EQ(RootCaption(), caption);
  EXPECT_EQ(w.ClientState(), 3);
}

TEST_F(DeleteCommandTest, YesBacksUpTheCheckedComponentsBeforeDeletingThemAndSaysWhere) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::Yes});
  w.aDeleteExecute();
  EXPECT_TRUE(ui_.Errors().empty());
  const fs::path archive = ReportedArchive();
  EXPECT_EQ(archive.parent_path(), Backups());
  EXPECT_TRUE(IsZipWithMods(archive)) << archive;
  EXPECT_FALSE(fs::exists(ModFile()));
  // The question named the file the run wrote.
  ASSERT_EQ(ui_.Questions().size(), 1u);
  // The line end belongs to the search: without it a question naming a longer path with the same
  // start would pass too.
  EXPECT_NE(ui_.Questions()[0].Text.find("Archive: " + archive.string() + "\n"), std::string::npos);
  const std::vector<TScriptedInterface::RBox> boxes = ui_.Boxes();
  EXPECT_EQ(boxes.back().Kind, "action");
  EXPECT_NE(boxes.back().Text.find(", freed: "), std::string::npos);
  EXPECT_TRUE(boxes.back().Text.ends_with("[Open folder][Restore…]")) << boxes.back().Text;
  // The field shows the archive written, not the name it showed before.
  EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("eBackupFile"))->text().toStdString(), archive.string());
}

// A default name never replaces a file; a chosen one is replaced only when it is a ZIP and
// the user says so.
TEST_F(DeleteCommandTest, AnExistingArchiveIsReplacedOnlyWhenChosenAndConfirmed) {
  // Plays a new start of the program: the window goes before the client it shows, and the next
  // OpenScanned makes both anew. context_ keeps its settings, and the archives lie outside the
  // removed folder, so both carry over.
  const auto reset = [this] {
    window_.reset();
    demo_.reset();
    fs::remove_all(temp_.Path() / "prefix");
  };
  TMain& first = OpenScanned();
  // Files at the names of the next few seconds: the default name must go around them.
  std::vector<fs::path> planted;
  // Covers six seconds in a row from now, so the command finds its name taken whichever of them it
  // picks.
  for (std::time_t t = std::time(nullptr); planted.size() < 6; ++t)
    PlantOld(planted.emplace_back(Backups() / ("Backup_" + LocalDateTimeStamp(t) + ".zip")));
  ui_.Answers({Answer::Yes});
  first.aDeleteExecute();
  for (const fs::path& old : planted) EXPECT_EQ(test::ReadWholeFile(old), "old") << old;
  const fs::path written = ReportedArchive();
  // The plain name is taken, so the next one tried has the number 2: Backup_<stamp>_2.zip.
  EXPECT_TRUE(written.filename().string().ends_with("_2.zip")) << written;
  EXPECT_TRUE(IsZipWithMods(written)) << written;
  EXPECT_FALSE(fs::exists(ModFile()));

  // A saved name with unique names off comes back as the user's own file.
  context_.Settings.BackupUniqueName = false;
  context_.Settings.BackupNameChosen = true;
  const fs::path chosen = context_.Settings.BackupFileName;
  PlantOld(chosen);
  reset();
  TMain& notZip = OpenScanned();  // "old" is no ZIP: refused, nothing deleted
  notZip.aDeleteExecute();
  ASSERT_FALSE(ui_.Errors().empty());
  EXPECT_NE(ui_.Errors().back().find("is not a ZIP archive"), std::string::npos) << ui_.Errors().back();
  EXPECT_TRUE(fs::exists(ModFile()));

  // A real archive now lies at the chosen name, so the check for a ZIP passes and the question is
  // reached.
  fs::copy_file(written, chosen, fs::copy_options::overwrite_existing);
  for (const Answer reply : {Answer::No, Answer::Yes}) {
    reset();
    TMain& w = OpenScanned();
    // Read before the command, since the write time is what tells a kept file from a replaced one:
    // equal after No, different after Yes.
    const auto before = fs::last_write_time(chosen);
    const std::size_t asked = ui_.Questions().size();
    ui_.Answers({reply});
    w.aDeleteExecute();
    ASSERT_EQ(ui_.Questions().size(), asked + 1);
    EXPECT_TRUE(
        ui_.Questions().back().Text.starts_with("Backup file already exists and will be overwritten. Continue?"));
    EXPECT_EQ(ui_.Questions().back().Choice, Buttons::YesNo);
    EXPECT_EQ(fs::exists(ModFile()), reply == Answer::No);
    EXPECT_EQ(fs::last_write_time(chosen) == before, reply == Answer::No);
  }
}

TEST_F(DeleteCommandTest, AFailedBackupDeletesNothingAndSaysWhy) {
  // With no library to load, the backup fails after the user has agreed to it, the point at which
  // a deletion would otherwise follow.
  context_.SevenZipLibrary = (temp_.Path() / "no-such-7z.so").string();
  TMain& w = OpenScanned();
  ui_.Answers({Answer::Yes});
  w.aDeleteExecute();
  ASSERT_EQ(ui_.Errors().size(), 1u);
  const std::string error = ui_.Errors()[0];
  EXPECT_TRUE(error.starts_with("Could not create the backup, the delete operation was canceled.\nReason: ")) << error;
  EXPECT_NE(error.find("no-such-7z.so"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(ModFile()));
}

// Clicks the Stop button of the named panel as soon as it shows one.
void StopWhenShown(const char* panelName) {
  // Start this before the command, which does not return while its panel is up. The timer gets its
  // turns from the events handled meanwhile. panelName is kept as a pointer, so it must outlive
  // the timer, as a literal does.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, panelName] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != QLatin1String(panelName) || !top->isVisible()) continue;
      // click does nothing on a disabled button, and the poll would then end without having
      // stopped anything.
      if (auto* stop = top->findChild<QPushButton*>(QStringLiteral("bStop")); stop != nullptr && stop->isEnabled()) {
        stop->click();
        // The timer's own handler is running, so it cannot be deleted on the spot. stop keeps it
        // from firing again until it goes.
        poll->deleteLater();
        poll->stop();
        return;
      }
    }
  });
  // An interval of 0 fires whenever the event loop has no other events waiting, so Stop is pressed
  // soon after the panel appears.
  poll->start(0);
}

TEST_F(DeleteCommandTest, StopOnTheBackupPanelLeavesNoArchiveAndDeletesNothing) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::Yes});
  StopWhenShown("FZipPanel");
  w.aDeleteExecute();
  EXPECT_TRUE(ui_.Errors().empty());
  ASSERT_FALSE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Messages().back(), "Stopped on request; nothing was deleted.");
  EXPECT_TRUE(fs::exists(ModFile()));
  // The backup folder must be empty or absent, so a partly written archive would fail here as
  // well.
  EXPECT_TRUE(NoArchive());
}

TEST_F(DeleteCommandTest, StopOnTheDeletionPanelEndsBetweenTwoEntriesAndSaysWhatWent) {
  context_.Settings.BackupEnabled = false;
  TMain& w = OpenScanned();
  ui_.Answers({Answer::Yes});
  StopWhenShown("FDeletePanel");
  w.aDeleteExecute();
  ASSERT_FALSE(ui_.Messages().empty());
  const std::string summary = ui_.Messages().back();
  // The prefix differs from that of a full run, which begins with "Removed: ", and the figures
  // after it tell what was gone before the stop.
  EXPECT_TRUE(summary.starts_with("Stopped on request. Removed: ")) << summary;
  // Nothing after the stop: the replays' step is never reached, and the tree is scanned again.
  EXPECT_FALSE(fs::is_empty(Replays()));
  EXPECT_EQ(w.ClientState(), 3);
}

TEST_F(DeleteCommandTest, BackupNowAsksFirstAndPacksByTheOptions) {
  TMain& w = OpenScanned();
  ui_.Answers({Answer::No});
  w.aZipExecute();
  EXPECT_TRUE(NoArchive());
  ui_.Answers({Answer::Yes});
  w.aZipExecute();
  EXPECT_EQ(ui_.Questions().back().Text, "Create archive with backup according to the selected options?");
  EXPECT_TRUE(IsZipWithMods(ReportedArchive()));
  EXPECT_TRUE(fs::exists(ModFile()));  // backing up deletes nothing
}

TEST_F(DeleteCommandTest, TwoBackupsOfOneRunGetTwoNamesOfTheirOwnMoment) {
  TMain& w = OpenScanned();
  std::vector<fs::path> written;
  for (int round = 0; round < 2; ++round) {
    const std::time_t from = std::time(nullptr);
    ui_.Answers({Answer::Yes});
    w.aZipExecute();
    const std::time_t to = std::time(nullptr);
    written.push_back(ReportedArchive());
    EXPECT_TRUE(NamedAtMoment(written.back(), from, to)) << written.back();
  }
  // Two quick rounds can fall into one second and share a stamp. The names must differ even then,
  // which the number added to a taken name takes care of.
  EXPECT_NE(written[0], written[1]);
  for (const fs::path& archive : written) EXPECT_TRUE(IsZipWithMods(archive)) << archive;
}

}  // namespace
}  // namespace zelvar::test
