/*
 * Drives the main window through its named controls, its menu actions and direct calls of its
 * handlers, and checks captions, enabled states, settings and the saved file. Settings live in the
 * fixture's context_, so a test sets them before Open and they outlast a window that is closed and
 * opened again. File dialogs, web addresses and the program to launch go through function members
 * that tests replace, so nothing outside is started. ClientState runs through the tests: 0 when no
 * client was found, 1 while the scan at start is pending, 3 when a client's components are shown.
 */
#include "core/Texts.h"
#include "frontend/HintText.h"
#include "settings/Settings.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ProgressPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

using MainWindowTest = WindowFixture;

// On its box: a wide check box is not hit right of its caption.
void ClickCheckBox(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

TEST_F(MainWindowTest, WithoutScanAtStartTheTreeShowsThePromptUntilAFileIsDropped) {
  // The client is on disk before the window opens, so the empty tree shows that nothing was
  // scanned, not that there was nothing to find.
  Demo();
  TMain& w = Open();
  EXPECT_TRUE(w.ShowPathPrompt());
  EXPECT_TRUE(w.Tree()->Components()->Tree().Empty());
  EXPECT_FALSE(Control("bClear")->isEnabled());

  // Any file of the client folder will do.
  w.DropFile((Demo().ClientDir / "version.xml").string());
  EXPECT_EQ(w.ClientState(), 3);
  EXPECT_FALSE(w.ShowPathPrompt());
  // The dropped name itself is not kept: the field and the settings get the path of the client's
  // program, worked out from it.
  EXPECT_EQ(Control<QLineEdit>("eWOTFileName")->text().toStdString(), ClientExe());
  EXPECT_EQ(context_.Settings.GameFileName, ClientExe());
  // rfind with position 0 can match only at the front, so a result of 0 means that the caption
  // begins this way. The sizes after the bracket depend on the generated files and are left out.
  EXPECT_EQ(RootCaption().rfind("Client v.1.26.1.0 build 546 (", 0), 0u) << RootCaption();
  EXPECT_TRUE(Control("bClear")->isEnabled());
}

TEST_F(MainWindowTest, ScanAtStartWithoutAClientShowsTheRedNodeAndDisablesDeleteAndBackup) {
  context_.Settings.ScanOnStartup = true;
  TMain& w = Open();
  EXPECT_EQ(w.ClientState(), 0);
  EXPECT_FALSE(w.ShowPathPrompt());
  // Language 1 is English and 0 is Russian.
  EXPECT_EQ(RootCaption(), Text(sClientNotFound, 1));
  EXPECT_FALSE(Control("bClear")->isEnabled());
  EXPECT_FALSE(Control("sbZip")->isEnabled());
}

TEST_F(MainWindowTest, ScanAtStartScansTheRememberedClientByItsTimer) {
  context_.Settings.ScanOnStartup = true;
  context_.Settings.GameFileName = ClientExe();
  TMain& w = Open();
  // Open returns before the result is shown, so the state is still 1 here. The wait below handles
  // events, without which the start timer would not fire.
  EXPECT_EQ(w.ClientState(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.ClientState() == 3; }, 20000));
  EXPECT_EQ(RootCaption().rfind("Client v.1.26.1.0", 0), 0u);
}

// The scan at start begins on a worker before its timer: what the timer shows is what a
// Scan click shows, and a click before the timer waits for that scan and runs its own.
TEST_F(MainWindowTest, TheScanBegunBeforeTheStartTimerShowsWhatAScanClickShows) {
  context_.Settings.ScanOnStartup = true;
  context_.Settings.GameFileName = ClientExe();
  // Looks through window_ at the moment of the call, because the test replaces the window halfway
  // and a reference to the first one would dangle. A partly checked node is written as "[ ]", like
  // an unchecked one.
  auto captions = [this] {
    std::vector<std::string> all;
    for (const TScanTreeNode& node : window_->Tree()->Components()->Tree().Nodes)
      all.push_back(node.Caption + (node.State == TCheckState::Checked ? " [x]" : " [ ]"));
    return all;
  };
  TMain& w = Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.ClientState() == 3; }, 20000));
  const std::vector<std::string> atStart = captions();
  // Guards the comparisons below: two nearly empty trees would be equal as well and prove nothing.
  ASSERT_GT(atStart.size(), 5u);
  w.bScanClick();
  EXPECT_EQ(captions(), atStart);

  window_.reset();
  TMain& early = Open();
  // Open returns with the start timer still pending, so this click comes first and has to cope
  // with the scan already begun.
  early.bScanClick();
  EXPECT_EQ(early.ClientState(), 3);
  EXPECT_EQ(captions(), atStart);
  // The start timer fires all the same; the click's scan was the start's scan.
  auto* startTimer = early.findChild<QTimer*>("tFirstRun");
  ASSERT_NE(startTimer, nullptr);
  // Waits until the timer is done, so that the checks after it would catch a second result put in
  // place of the click's.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !startTimer->isActive(); }, 20000));
  EXPECT_EQ(early.ClientState(), 3);
  EXPECT_EQ(captions(), atStart);
}

TEST_F(MainWindowTest, DeleteAndBackupNowNeedACheckedComponentAndBackupsTurnTheirPartsOff) {
  TMain& w = OpenScanned();
  QAbstractButton* clear = Control("bClear");
  EXPECT_TRUE(clear->isEnabled());
  EXPECT_EQ(clear->text().toStdString(), "Delete + Zip");
  EXPECT_TRUE(Control("sbZip")->isEnabled());
  EXPECT_TRUE(Control("cbBackupCache")->isEnabled());

  // Node 0 is the root, so the change cascades to all components and their settings.
  w.Tree()->Components()->SetNodeState(0, TCheckState::Unchecked);
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_FALSE(Control("sbZip")->isEnabled());
  EXPECT_FALSE(Control("cbBackupInternalMods")->isEnabled());
  EXPECT_FALSE(context_.Settings.SelectedMods);

  // Everything is checked again first, so what turns grey after the next click is due to the
  // backup box and not to an empty selection.
  w.Tree()->Components()->SetNodeState(0, TCheckState::Checked);
  EXPECT_TRUE(clear->isEnabled());
  ClickCheckBox(Control("cbBackup"));
  EXPECT_FALSE(context_.Settings.BackupEnabled);
  EXPECT_EQ(clear->text().toStdString(), "Delete");
  EXPECT_FALSE(Control<QLineEdit>("eBackupFile")->isEnabled());
  EXPECT_FALSE(Control("bBackupFile")->isEnabled());
  EXPECT_FALSE(Control("sbZip")->isEnabled());
  for (const char* box : {"cbBackupInternalMods", "cbBackupExternalMods", "cbBackupCache", "cbBackupLogs",
                          "cbBackupScreenshots", "cbBackupReplays"})
    EXPECT_FALSE(Control(box)->isEnabled()) << box;
}

TEST_F(MainWindowTest, CheckChangesAndOptionsReachTheSettingsFileWhenTheWindowCloses) {
  TMain& w = OpenScanned();
  const TScanTree& tree = w.Tree()->Components()->Tree();
  w.Tree()->Components()->SetNodeState(tree.NodeOf(ntCache), TCheckState::Unchecked);
  ClickCheckBox(Control("cbBackupReplays"));
  EXPECT_FALSE(context_.Settings.BackupReplays);
  w.close();
  ASSERT_TRUE(fs::exists(SettingsFile()));

  // Back to the defaults before reading, or values still in memory would pass for values from the
  // file. The unchecked cache, for one, must come from the file to be false here.
  context_.Settings = RSettingsGlobals{};
  TSettings reread(SettingsFile(), context_.Settings, context_.Language);
  reread.Load();
  EXPECT_FALSE(context_.Settings.SelectedGameCache);
  EXPECT_TRUE(context_.Settings.SelectedMods);
  EXPECT_FALSE(context_.Settings.BackupReplays);
  EXPECT_EQ(context_.Settings.GameFileName, ClientExe());
}

TEST_F(MainWindowTest, TheBackupFileDialogAddsZipUnlessTheNameEndsWithIt) {
  TMain& w = Open();
  struct RCase {
    const char* Chosen;
    const char* Result;
  };
  // The ending is compared without regard to case and only at the very end of the name: backup.ZIP
  // stays as it is, while b.zip.txt becomes b.zip.txt.zip.
  for (const RCase& c :
       {RCase{"backup", "backup.zip"}, RCase{"backup.ZIP", "backup.ZIP"}, RCase{"b.zip.txt", "b.zip.txt.zip"}}) {
    // Takes the place of the dialog: it checks how the dialog was set up, then puts in the chosen
    // name. Returning true means that the user accepted.
    w.RunFileDialog = [&](TW7OpenSaveFileDialog& d) {
      EXPECT_TRUE(d.IsSaveDialog());
      EXPECT_EQ(d.Filter, "Archive-files (*.zip)|*.zip|All files (*.*)|*.*");
      EXPECT_TRUE(d.OverwritePrompt);
      d.FileName = (temp_.Path() / c.Chosen).string();
      return true;
    };
    w.bBackupFileClick();
    const std::string expected = (temp_.Path() / c.Result).string();
    EXPECT_EQ(context_.Settings.BackupFileName, expected);
    EXPECT_EQ(Control<QLineEdit>("eBackupFile")->text().toStdString(), expected);
  }
  const std::string before = context_.Settings.BackupFileName;
  // The name is changed and the dialog then cancelled, so this fails if FileName is taken over
  // without a look at the result.
  w.RunFileDialog = [](TW7OpenSaveFileDialog& d) {
    d.FileName = "/changed";
    return false;
  };
  w.bBackupFileClick();
  EXPECT_EQ(context_.Settings.BackupFileName, before);
}

TEST_F(MainWindowTest, TheClientDialogAsksForWorldOfTanksAndScansTheChoice) {
  TMain& w = Open();
  w.RunFileDialog = [&](TW7OpenSaveFileDialog& d) {
    EXPECT_FALSE(d.IsSaveDialog());
    // The client has to exist already, unlike a backup file, which may be new.
    EXPECT_TRUE(d.FileMustExist);
    EXPECT_EQ(d.Filter, "WorldOfTanks (*.exe)|WorldOfTanks.exe");
    d.FileName = ClientExe();
    return true;
  };
  w.bWOTPathClick();
  EXPECT_EQ(w.ClientState(), 3);
  EXPECT_FALSE(w.ShowPathPrompt());
  EXPECT_EQ(context_.Settings.GameFileName, ClientExe());
}

TEST_F(MainWindowTest, TheFlagShowsTheLanguageAndSwitchesItAtOnce) {
  TMain& w = Open();
  // The button on show names the language in use, and a click on it switches to the other, so
  // sbLangENG is clicked to get Russian. isHidden looks at the widget's own flag and does not
  // depend on the window being on the screen.
  EXPECT_FALSE(Control("sbLangENG")->isHidden());
  EXPECT_TRUE(Control("sbLangRUS")->isHidden());
  Control("sbLangENG")->click();
  EXPECT_EQ(context_.Language, 0);
  // The error handler has a Language field of its own, which must follow the switch or its
  // messages would stay in the old language.
  EXPECT_EQ(w.ErrorHandler().Language, 0);
  EXPECT_FALSE(Control("sbLangRUS")->isHidden());
  EXPECT_TRUE(Control("sbLangENG")->isHidden());
  EXPECT_EQ(Control("bScan")->text().toStdString(), Text(sScan, 0));
  EXPECT_EQ(Control("bClear")->text().toStdString(), Text(sDelete, 0) + " + Zip");
  EXPECT_EQ(Control("bScan")->toolTip().toStdString(), WrapHint(Text(sScanHint, 0)));
  Control("sbLangRUS")->click();
  EXPECT_EQ(context_.Language, 1);
  EXPECT_EQ(Control("bScan")->text().toStdString(), "Scan");
}

// Qt's own buttons and dialogs speak the window's language too.
TEST_F(MainWindowTest, QtsStandardTextsFollowTheLanguage) {
  Open();
  // Looks up the text by the context and source string that Qt uses for its standard Yes button.
  // The "&" marks the shortcut letter, whose place differs between languages, so it is removed.
  // Where no translation is loaded, translate gives the source text back.
  auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes").remove('&').toStdString(); };
  Control("sbLangENG")->click();
  ASSERT_EQ(context_.Language, 0);
  EXPECT_EQ(yes(), "Да") << "is qt6-translations-l10n installed?";
  Control("sbLangRUS")->click();
  EXPECT_EQ(yes(), "Yes");
}

TEST_F(MainWindowTest, TheSettingsMenuShowsTheSettingsAndWritesThem) {
  context_.Settings.BackupCompressRatio = 3;
  context_.Settings.SaveSelectedClientPath = false;
  TMain& w = Open();
  // Sets the marks in the menu from the settings, so it has to run after a change before the marks
  // are read. It also corrects a stored level that has no item.
  w.pMenuPopup();
  // A level the menu does not offer becomes none.
  EXPECT_EQ(context_.Settings.BackupCompressRatio, 0);
  EXPECT_TRUE(w.findChild<QAction*>("PMCompress0")->isChecked());
  w.findChild<QAction*>("PMCompress7")->trigger();
  EXPECT_EQ(context_.Settings.BackupCompressRatio, 7);
  w.pMenuPopup();
  EXPECT_TRUE(w.findChild<QAction*>("PMCompress7")->isChecked());
  EXPECT_FALSE(w.findChild<QAction*>("PMCompress0")->isChecked());

  QAction* remember = w.findChild<QAction*>("PMSaveSelectedClientPath");
  EXPECT_FALSE(remember->isChecked());
  // Switching this on saves the path at once, not just at the next scan: GameFileName takes the
  // text of the field.
  remember->trigger();
  EXPECT_TRUE(context_.Settings.SaveSelectedClientPath);
  EXPECT_EQ(context_.Settings.GameFileName, Control<QLineEdit>("eWOTFileName")->text().toStdString());

  QAction* autoStart = w.findChild<QAction*>("PMAutoStart");
  EXPECT_FALSE(autoStart->isChecked());
  autoStart->trigger();
  EXPECT_TRUE(context_.Settings.ScanOnStartup);
}

TEST_F(MainWindowTest, DebugModeChangesTheCaption) {
  TMain& w = Open();
  w.PMTestModeClick(true);
  // Debug mode shows in three places that must change together: the settings, the error handler
  // and the title.
  EXPECT_TRUE(context_.Settings.DebugMode);
  EXPECT_TRUE(w.ErrorHandler().DebugEnabled);
  EXPECT_EQ(w.windowTitle().toStdString(), "Zelvar [Debug mode]");
  w.PMTestModeClick(false);
  EXPECT_EQ(w.windowTitle().toStdString(), "Zelvar");
}

TEST_F(MainWindowTest, LaunchingGameCenterClosesTheWindowAndKeepsTheSettings) {
  TMain& w = OpenScanned();
  std::string started;
  // Reports a successful start without running anything, and notes the program it was given. The
  // window then closes, which is also what writes the settings file.
  w.StartGameProgram = [&](const std::string& exe, const std::string&) {
    started = exe;
    return true;
  };
  // Checked first, because a click on a disabled button does nothing and the failure would show up
  // only later.
  ASSERT_TRUE(Control("bWGCStart")->isEnabled());
  Control("bWGCStart")->click();
  EXPECT_FALSE(started.empty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(fs::exists(SettingsFile()));
}

TEST_F(MainWindowTest, RegionItemsAndFolderItemsOpenTheirAddresses) {
  TMain& w = OpenScanned();
  std::vector<std::string> opened;
  w.OpenAddress = [&](const std::string& address) {
    opened.push_back(address);
    return true;
  };
  w.findChild<QAction*>("EURegion1")->trigger();  // no download chosen yet: nothing
  // The download is chosen first and the region second. The region's item joins its region to the
  // last choice: DownloadClient with RURegion1 ends in _ru, DownloadWGCheck with ASIARegion1 in
  // WGCheck_ASIA.zip.
  w.Logic().Command(TControl::DownloadClient);
  w.findChild<QAction*>("RURegion1")->trigger();
  w.Logic().Command(TControl::DownloadWGCheck);
  w.findChild<QAction*>("ASIARegion1")->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("/MT/latest_web_install_ru"), std::string::npos) << opened[0];
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  EXPECT_NE(opened[1].find("/wot/ru/wgcheck/WGCheck_ASIA.zip"), std::string::npos) << opened[1];

  opened.clear();
  // Brings the items' enabled states up to date before they are tried, and these depend on which
  // folders exist.
  w.UpdateActions();
  for (const char* item : {"aOpenGame", "aOpenMods", "aOpenResMods", "aOpenBackUp"}) {
    QAction* a = w.findChild<QAction*>(item);
    if (a->isEnabled()) a->trigger();
  }
  const std::string client = Demo().ClientDir.string() + "/";
  // The backup folder does not exist yet, so its item is off.
  EXPECT_EQ(opened, (std::vector<std::string>{client, client + "mods", client + "res_mods"}));
}

TEST_F(MainWindowTest, TheServerInformationButtonShowsWhetherServerDataExist) {
  TMain& w = Open();
  EXPECT_FALSE(Control("sbUpdateInfoOff")->isHidden());
  EXPECT_TRUE(Control("sbUpdateInfoOn")->isHidden());
  EXPECT_FALSE(Control("sbUpdateInfoOff")->isEnabled());  // connecting is off
  // The fields are written directly, which no control notices, so UpdateActions has to follow
  // before the buttons are looked at.
  context_.Settings.ConnectToGameServer = true;
  context_.Server.Error = false;
  w.UpdateActions();
  EXPECT_FALSE(Control("sbUpdateInfoOn")->isHidden());
  EXPECT_TRUE(Control("sbUpdateInfoOff")->isHidden());
  EXPECT_TRUE(Control("sbUpdateInfoOn")->isEnabled());
}

TEST_F(MainWindowTest, TheWindowKeepsProcessingEventsWhileALongScanRuns) {
  Demo(150000);
  TMain& w = Open();
  // However fast the walk, the scan lasts: each count of the files found waits on the worker.
  w.Logic().ScanInputs().AfterCount = [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
  int ticks = 0;
  std::chrono::steady_clock::duration longestGap{};
  auto lastTick = std::chrono::steady_clock::now();
  std::string progress;
  QTimer ticker;
  bool closeWhileBusy = false, closedWhileBusy = false;
  // The timer fires only when the window's thread handles events, so the number of ticks and the
  // longest gap between them measure how long that thread was held up.
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    const auto now = std::chrono::steady_clock::now();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
    // The panel need not exist at every tick. progress keeps the last text seen, which the checks
    // read once the scan is over.
    if (auto* panel = w.findChild<TFScanPanel*>()) progress = panel->LabelText().toStdString();
    // Closing while the files are counted is refused, but stops the scan.
    if (closeWhileBusy && !closedWhileBusy && progress.rfind("Scanning... ", 0) == 0 &&
        std::atoll(progress.c_str() + 12) > 0) {
      // Done once only: with the scan over, a further close would no longer be refused, and the
      // window would be gone at the check for isVisible.
      w.close();
      closedWhileBusy = true;
    }
  });
  ticker.start(5);
  const auto start = std::chrono::steady_clock::now();
  // Starts the first gap here, so that the time spent on setting up does not count as one.
  lastTick = start;
  // Returns only when the scan is over and handles events meanwhile, so the time taken around it
  // is that of the whole scan.
  w.ScanClient(Demo().ClientDir.string() + "/");
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(w.ClientState(), 3);
  // A scan on the window's own thread would stop the ticks for the whole scan; a loaded
  // machine may delay a few of them, never for half of it.
  ASSERT_GT(ms, 200) << "the generated client scanned too fast to tell";
  EXPECT_GT(ticks, 10) << ms << " ms";
  // The limit grows with the scan: if it takes 2000 ms, no gap may reach 1000. A blocked window
  // would show one gap about as long as the scan itself.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count(), ms / 2) << ms << " ms";
  // The panel counted the files while they were found.
  EXPECT_EQ(progress.rfind("Scanning... ", 0), 0u) << progress;
  // "Scanning... " has 12 characters, after which the label goes on with the count. atoll reads
  // digits up to the first other character and gives 0 if there are none.
  EXPECT_GT(std::atoll(progress.c_str() + 12), 1000) << progress;

  closeWhileBusy = true;
  // The text left from the first scan has a count above 0, so without this the first tick could
  // close the window before the second scan had counted anything.
  progress.clear();
  const auto again = std::chrono::steady_clock::now();
  w.ScanClient(Demo().ClientDir.string() + "/");
  const auto stoppedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - again).count();
  // Without the close nothing would have stopped the scan, and the checks below would judge an
  // ordinary one.
  ASSERT_TRUE(closedWhileBusy);
  EXPECT_TRUE(w.isVisible());
  EXPECT_NE(w.ClientState(), 3);
  // A stopped scan leaves a message in place of the components. at throws on an empty tree, where
  // plain indexing would be undefined.
  EXPECT_EQ(w.Logic().State().Tree.Nodes.at(0).Caption, Text(sScanStopped, kEnglish));
  EXPECT_LT(stoppedMs, ms) << "the stopped scan took as long as a whole one";
}

}  // namespace
}  // namespace zelvar::test
