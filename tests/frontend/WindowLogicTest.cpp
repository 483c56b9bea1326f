// The window's logic against a recording window: the scans, the remembered client, the
// offline state and the desktop's failures, without any display.
#include "frontend/WindowLogic.h"

#include "core/Language.h"
#include "core/Texts.h"
#include "frontend/DesktopMessages.h"
#include "frontend/HintText.h"
#include "frontend/NodeHint.h"
#include "frontend/NodeMenu.h"
#include "tests/support/ModPackages.h"
#include "tests/support/ScriptedInterface.h"
#include "tests/support/SevenZipForTests.h"
#ifndef _WIN32
#include "tests/support/StandInGame.h"
#endif
#include "tests/support/TempTree.h"
#include "tools/demo_client/DemoClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace zelvar {
namespace {

using test::TScriptedInterface;

class TRecordingView : public IWindowView {
 public:
  void Draw(const RWindowState& state) override {
    ClientPath = state[TControl::ClientPath].Caption;
    ServerState = state[TControl::StatusLine].Caption;
    BackupFile = state[TControl::BackupFile].Caption;
    Tree = state.Tree;
    Last = state;
    ++Draws;
  }
  std::optional<std::string> AskFile(const RFileQuestion& question) override {
    Asked.push_back(question);
    return Chosen;
  }
  // On a thread of its own, as a window runs it: what the work asks of UI() shows whose
  // thread asked.
  void RunOffWindowThread(const std::function<void()>& work) override {
    // What a user might do while the work runs; the window's events go on meanwhile.
    if (DuringWork) DuringWork();
    std::exception_ptr failure;
    std::thread([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
    }).join();
    if (failure) std::rethrow_exception(failure);
  }
  void BeginScan(const TJobControl& job) override {
    ++ScansBegun;
    ScanJob = &job;
  }
  // The panel's last look at the job.
  void EndScan() override {
    ++ScansEnded;
    FilesFound = static_cast<std::int64_t>(ScanJob->Snapshot().Done);
  }
  void RunJob(TJobControl& job, const std::function<bool()>& work) override {
    Steps.push_back(job.Phase());
    if (StopAt == job.Phase()) job.RequestStop();  // the user's Stop before the step gets anywhere
    RunOffWindowThread([&] { work(); });
  }
  void OpenRestore(const std::string& archive) override { Restores.push_back(archive); }
  bool HandToDesktop(const std::string& target) override {
    Opened.push_back(target);
    return DesktopWorks;
  }
  bool LaunchProgram(const std::string& exe, const std::string&) override {
    Started.push_back(exe);
    return DesktopWorks;
  }

  std::string ClientPath, ServerState, BackupFile;
  RWindowState Last;
  int Draws = 0;
  std::vector<RFileQuestion> Asked;
  std::optional<std::string> Chosen;
  std::function<void()> DuringWork;
  std::vector<std::string> Restores;
  TScanTree Tree;
  int ScansBegun = 0, ScansEnded = 0;
  std::int64_t FilesFound = 0;
  const TJobControl* ScanJob = nullptr;
  std::vector<std::string> Opened, Started;
  std::vector<JobPhase> Steps;
  std::optional<JobPhase> StopAt;
  bool DesktopWorks = true;
};

class WindowLogicTest : public testing::Test {
 protected:
  void SetUp() override {
    context_.SevenZipLibrary = test::SevenZipForTests();
    context_.Language = kEnglish;
    context_.Settings.ConnectToGameServer = context_.Settings.DownloadExtendedList = context_.Settings.SendStatistics =
        false;
    context_.Settings.SearchInCurrentFolder = context_.Settings.SearchInRegistry = false;
    context_.Settings.BackupFileName = temp_.Path("Backup.zip");
    demo_ = demo::MakeDemoClient({temp_.Path("prefix"), 0, 0, "demo"});
    folder_ = demo_.ClientDir.string() + "/";
  }

  test::TempTree temp_;
  TScriptedInterface ui_;
  demo::RDemoClient demo_;
  std::string folder_;
  TRecordingView view_;
  RRunContext context_;
  TWindowLogic logic_{view_, context_, RBuildFeatures{}};

 private:
};

TEST_F(WindowLogicTest, ADroppedClientIsScannedShownAndRemembered) {
  logic_.DropPath(folder_ + "version.xml");
  EXPECT_EQ(logic_.ClientState(), csFound);
  EXPECT_EQ(view_.ClientPath, folder_ + "WorldOfTanks.exe");
  ASSERT_FALSE(view_.Tree.Empty());
  EXPECT_EQ(view_.Tree.Nodes[0].Type, ntRoot);
  EXPECT_GT(view_.FilesFound, 0);
  EXPECT_EQ(view_.ScansBegun, 1);
  EXPECT_EQ(view_.ScansEnded, 1);
  EXPECT_EQ(context_.Settings.GameFileName, folder_ + "WorldOfTanks.exe");
  const RActionStates a = logic_.States(view_.Tree, context_.Settings.BackupFileName);
  EXPECT_TRUE(a.Delete);
  EXPECT_TRUE(a.BackupNow);
  EXPECT_TRUE(a.OpenGame);

  // A folder without a client: the red node, nothing to delete, the panel closed all the same.
  logic_.ScanFolder(temp_.Path("prefix/"));
  EXPECT_EQ(logic_.ClientState(), csNoClient);
  EXPECT_EQ(view_.Tree.Nodes.at(0).Caption, Text(sClientNotFound, kEnglish));
  EXPECT_EQ(view_.ScansEnded, 2);
  EXPECT_FALSE(logic_.States(view_.Tree, "").Delete);
  EXPECT_EQ(context_.Settings.GameFileName, folder_ + "WorldOfTanks.exe");  // a failed scan forgets nothing
}

// A restart: the first run keeps the client it scanned, the next one reads it back.
TEST_F(WindowLogicTest, TheRememberedClientIsFoundAgainAfterARestart) {
  const std::string file = temp_.Path("Zelvar.json");
  logic_.LoadSettings(file);
  EXPECT_FALSE(logic_.FindClientAtStart());
  logic_.DropPath(folder_);
  logic_.Closing();

  context_.Settings = RSettingsGlobals{};
  TRecordingView view;
  TWindowLogic next(view, context_, RBuildFeatures{});
  next.LoadSettings(file);
  EXPECT_TRUE(next.FindClientAtStart());
  EXPECT_EQ(next.ClientState(), csKnown);
  EXPECT_EQ(view.ClientPath, folder_ + "WorldOfTanks.exe");
  next.ScanFoundClient();
  EXPECT_EQ(next.ClientState(), csFound);
}

// The mods a scan found are inventoried on its worker, on both roads a scan takes: a scan
// asked from the window, and the start's scan begun ahead of its timer.
TEST_F(WindowLogicTest, AScanThatFindsModsKeepsTheirInventoryBesideItsResult) {
  namespace fs = std::filesystem;
  // Read through 7-Zip's library: the package's own name, not its file's.
  const auto frameworks = [](const RModInventory& inventory) {
    return std::count_if(inventory.Packages.begin(), inventory.Packages.end(), [](const RModPackage& p) {
      return p.Meta.Id == "com.modxvm.xfw" && p.Meta.Name == "XVM Framework";
    });
  };
  const std::string file = temp_.Path("Zelvar.json");
  logic_.LoadSettings(file);
  logic_.DropPath(folder_);
  ASSERT_EQ(logic_.LastScan().Code, scFound);
  EXPECT_TRUE(logic_.LastScan().Mods.ModsFolder.Found);
  EXPECT_EQ(logic_.Inventory().CurrentVersion, demo_.Version);
  EXPECT_EQ(frameworks(logic_.Inventory()), 1);
  context_.Settings.ScanOnStartup = true;
  logic_.Closing();

  TRecordingView view;
  TWindowLogic next(view, context_, RBuildFeatures{});
  ASSERT_TRUE(next.Start(file));
  next.StartTimerFired();
  ASSERT_EQ(next.ClientState(), csFound);
  EXPECT_FALSE(view.Tree.Empty());
  EXPECT_EQ(frameworks(next.Inventory()), 1);

  // The other categories are still found; the inventory is the disk's of this scan.
  for (const char* folder : {"mods", "res_mods"}) {
    fs::remove_all(demo_.ClientDir / folder);
    fs::create_directories(demo_.ClientDir / folder);
  }
  next.ScanShownClient();
  ASSERT_EQ(next.LastScan().Code, scFound);
  EXPECT_FALSE(next.LastScan().Mods.ModsFolder.Found);
  EXPECT_TRUE(next.Inventory().Packages.empty());
}

TEST_F(WindowLogicTest, RememberingTurnedOnKeepsTheLocatedClient) {
  logic_.ScanFolder(folder_);
  logic_.RememberToggled(false);
  EXPECT_FALSE(context_.Settings.SaveSelectedClientPath);
  context_.Settings.GameFileName = "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe";
  logic_.RememberToggled(true);
  EXPECT_EQ(context_.Settings.GameFileName, folder_ + "WorldOfTanks.exe");
}

// The demo client's update server is a closed port on loopback.
TEST_F(WindowLogicTest, AnUnreachableServerIsWarnedAboutOnceThenOnlyShownAsALine) {
  context_.Settings.ConnectToGameServer = true;
  logic_.ScanFolder(folder_);
  logic_.ScanShownClient();
  logic_.ScanFolder(folder_);
  int warnings = 0;
  for (const auto& box : ui_.Boxes())
    if (box.Text == Text(sServerDownloadFailed, kEnglish)) ++warnings;
  EXPECT_EQ(warnings, 1);
  // Found on the scan's worker, asked on the window's thread.
  for (const auto& box : ui_.Boxes()) EXPECT_EQ(box.Thread, std::this_thread::get_id()) << box.Text;
  EXPECT_EQ(view_.ServerState, Text(sServerUnreachable, kEnglish));
  EXPECT_EQ(logic_.ClientState(), csFound);

  context_.Settings.ConnectToGameServer = false;
  logic_.ScanFolder(folder_);
  EXPECT_EQ(view_.ServerState, "");
}

TEST_F(WindowLogicTest, TheDesktopsFailuresAreExplained) {
  logic_.ScanFolder(folder_);
  logic_.OpenGameFolder();
  logic_.OpenModsFolder();
  logic_.OpenDownload(1, 3);
  logic_.OpenDownload(2, 0);  // no such menu
  logic_.OpenDownload(0, 4);  // no such region
  ASSERT_EQ(view_.Opened.size(), 3u);
  EXPECT_EQ(view_.Opened[0], folder_);
  EXPECT_EQ(view_.Opened[1], folder_ + "mods");
  EXPECT_NE(view_.Opened[2].find("WGCheck_ASIA.zip"), std::string::npos);
  EXPECT_TRUE(ui_.Errors().empty());

  view_.DesktopWorks = false;
  logic_.OpenGameFolder();
  ASSERT_EQ(ui_.Errors().size(), 1u);
  EXPECT_NE(ui_.Errors()[0].find(folder_), std::string::npos);
  logic_.OpenHomePage();  // this build has none: nothing to open, nothing to say
  EXPECT_EQ(ui_.Errors().size(), 1u);
}

// Two windows in one process, each on its own run context: each speaks its context's
// language, in what it draws and in what it tells, and switching one leaves the other.
TEST_F(WindowLogicTest, EachWindowSpeaksItsOwnContextsLanguage) {
  RRunContext russianContext = context_;
  russianContext.Language = kRussian;
  TRecordingView russianView;
  TWindowLogic russian(russianView, russianContext, RBuildFeatures{});
  logic_.ScanFolder(folder_);
  russian.ScanFolder(folder_);
  const auto speaks = [](const RWindowState& state, unsigned language) {
    EXPECT_EQ(state.Language, language);
    EXPECT_EQ(state[TControl::Scan].Caption, Text(sScan, language));
    EXPECT_EQ(state[TControl::Scan].Hint, WrapHint(Text(sScanHint, language)));
    EXPECT_EQ(state.PromptText, Text(sPathHint, language));
  };
  speaks(view_.Last, kEnglish);
  speaks(russianView.Last, kRussian);

  view_.DesktopWorks = russianView.DesktopWorks = false;
  logic_.OpenGameFolder();
  russian.OpenGameFolder();
  EXPECT_EQ(ui_.Errors(),
            (std::vector<std::string>{OpenFailureText(folder_, kEnglish), OpenFailureText(folder_, kRussian)}));

  // The flag shown is the present language's: pressing it switches to the other, in that
  // window's context only.
  russian.Command(TControl::LanguageRussian);
  EXPECT_EQ(russianContext.Language, kEnglish);
  speaks(russianView.Last, kEnglish);
  logic_.Command(TControl::LanguageEnglish);
  EXPECT_EQ(context_.Language, kRussian);
  speaks(view_.Last, kRussian);
  speaks(russianView.Last, kEnglish);
}

#ifdef _WIN32
constexpr const char* kNoGameCenter =
    "on Windows Game Center is found in the system's registry, which this test leaves alone";
#endif

TEST_F(WindowLogicTest, GameCenterEndsTheProgramOnlyWhenStarted) {
#ifdef _WIN32
  GTEST_SKIP() << kNoGameCenter;
#endif
  logic_.ScanFolder(folder_);
  EXPECT_TRUE(logic_.StartGameCenter());
  EXPECT_TRUE(ui_.Errors().empty());
  view_.DesktopWorks = false;
  EXPECT_FALSE(logic_.StartGameCenter());
  ASSERT_EQ(ui_.Errors().size(), 1u);
  EXPECT_NE(ui_.Errors()[0].find(view_.Started.back()), std::string::npos);
}

TEST_F(WindowLogicTest, AChosenArchiveNameEndsInZipAndItsFolderIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"/b/backup", "/b/backup.zip"}, {"/b/backup.ZIP", "/b/backup.ZIP"}, {"/b/b.zip.txt", "/b/b.zip.txt.zip"}};
  for (const auto& [chosen, kept] : cases) {
    EXPECT_EQ(logic_.ChooseBackupFile(chosen), kept);
    EXPECT_EQ(context_.Settings.BackupFileName, kept);
    EXPECT_TRUE(context_.Settings.BackupNameChosen);
    EXPECT_EQ(context_.Settings.BackupFolder, "/b/");
  }
}

// Delete + Zip as the window runs it: one question, the backup step, the deletion step,
// the summary, and the rescan that finds the client clean of what was checked.
TEST_F(WindowLogicTest, DeleteCheckedAsksOnceBacksUpDeletesAndScansAgain) {
  logic_.ScanFolder(folder_);
  ASSERT_EQ(logic_.ClientState(), csFound);
  const std::filesystem::path mods = demo_.ClientDir / "mods";
  ASSERT_FALSE(std::filesystem::is_empty(mods / demo_.Version));

  ui_.Answers({Answer::Yes});
  logic_.DeleteChecked(view_.Tree);
  EXPECT_EQ(ui_.Questions().size(), 1u);
  EXPECT_EQ(view_.Steps, (std::vector<JobPhase>{JobPhase::Compressing, JobPhase::Deleting}));
  std::vector<std::string> archives;
  for (const auto& entry : std::filesystem::directory_iterator(temp_.Path()))
    if (entry.path().extension() == ".zip") archives.push_back(entry.path().string());
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_EQ(view_.BackupFile, archives[0]) << "the field shows the archive written";
  EXPECT_TRUE(view_.Restores.empty()) << "the restore opens only when chosen";
  EXPECT_TRUE(std::filesystem::is_empty(mods / demo_.Version));
  EXPECT_EQ(view_.ScansBegun, 2);  // the rescan
  EXPECT_EQ(view_.Tree.NodeOf(ntModsFolder), -1);
}

TEST_F(WindowLogicTest, AStoppedBackupDeletesNothingAndSaysSo) {
  logic_.ScanFolder(folder_);
  view_.StopAt = JobPhase::Compressing;
  ui_.Answers({Answer::Yes});
  logic_.DeleteChecked(view_.Tree);
  EXPECT_EQ(view_.Steps, (std::vector<JobPhase>{JobPhase::Compressing}));
  EXPECT_FALSE(std::filesystem::is_empty(demo_.ClientDir / "mods" / demo_.Version));
  EXPECT_EQ(view_.ScansBegun, 1);
  bool told = false;
  for (const auto& box : ui_.Boxes()) told = told || box.Text.find("Stopped on request") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(WindowLogicTest, SafeModeFromTheOpenMenuAsksBacksUpSetsAsideAndBringsBack) {
  logic_.DropPath(folder_);  // the path box names it, so the rescans find it again
  ASSERT_EQ(logic_.ClientState(), csFound);
  EXPECT_TRUE(logic_.State()[TControl::SafeModeOn].Enabled);
  EXPECT_EQ(logic_.State()[TControl::SafeModeOn].Caption, "Safe mode: set all mods aside");
  const auto before = test::ModsTreeOf(demo_.ClientDir);
  const std::filesystem::path current = demo_.ClientDir / "mods" / demo_.Version;

  ui_.Answers({Answer::No});
  logic_.Command(TControl::SafeModeOn);
  EXPECT_EQ(test::ModsTreeOf(demo_.ClientDir), before);
  EXPECT_TRUE(view_.Steps.empty());

  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::SafeModeOn);
  EXPECT_EQ(view_.Steps, (std::vector<JobPhase>{JobPhase::Compressing}));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(current))
    EXPECT_NE(entry.path().extension(), ".wotmod") << entry.path();
  EXPECT_TRUE(std::filesystem::is_directory(demo_.ClientDir / "zelvar-safe-mode" / "mods" / demo_.Version));
  EXPECT_EQ(view_.ScansBegun, 2);  // the rescan
  EXPECT_NE(view_.BackupFile.find(".zip"), std::string::npos) << "the field shows the archive written";
  bool summary = false;
  for (const auto& box : ui_.Boxes()) summary = summary || box.Text.find("Moved: ") != std::string::npos;
  EXPECT_TRUE(summary);

  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::SafeModeOff);
  EXPECT_TRUE(test::ModsTreeOf(demo_.ClientDir) == before);
  EXPECT_FALSE(std::filesystem::exists(demo_.ClientDir / "zelvar-safe-mode"));
}

// Real packages in the demo client: a mod in the current folder, an older copy of it beside
// it (a warning: both are loaded), and two stale version folders with a package each.
class ModsWindowLogicTest : public WindowLogicTest {
 protected:
  void SetUp() override {
    WindowLogicTest::SetUp();
    const std::string client = std::filesystem::relative(demo_.ClientDir, temp_.Path()).generic_string() + "/";
    current_ = "mods/" + demo_.Version + "/";
    test::MakePackage(
        temp_, client + current_ + "com.a.zoom_1.2.wotmod",
        {{"meta.xml", test::MetaXml("com.a.zoom", "1.2", "Zoom", "Zooms out further.")}, {"res/gui/zoom.xml", "12"}});
    test::MakePackage(temp_, client + current_ + "old/com.a.zoom_1.0.wotmod",
                      {{"meta.xml", test::MetaXml("com.a.zoom", "1.0", "Zoom")}, {"res/gui/zoom.xml", "10"}});
    for (const char* stale : {"1.24.0.0", "1.25.1.0"})
      test::MakePackage(temp_, client + "mods/" + stale + "/net.marks_" + stale + ".wotmod",
                        {{"meta.xml", test::MetaXml("net.marks", stale, "Marks")}, {"res/gui/marks.xml", stale}});
  }

  // The node of the package by its file name, or of the stale folder by its version; -1 when
  // the shown tree has none.
  int PackageNode(const std::string& fileName) const {
    const TScanTree& tree = logic_.State().Tree;
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
      if (tree.Nodes[i].Package && tree.Nodes[i].Package->FileName == fileName) return static_cast<int>(i);
    return -1;
  }
  int StaleNode(const std::string& version) const {
    const TScanTree& tree = logic_.State().Tree;
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
      if (tree.Nodes[i].StaleFolder && !tree.Nodes[i].StaleFolder->ResMods &&
          tree.Nodes[i].StaleFolder->Version == version)
        return static_cast<int>(i);
    return -1;
  }
  bool Told(const std::string& text) const {
    for (const auto& box : ui_.Boxes())
      if (box.Text.find(text) != std::string::npos) return true;
    return false;
  }

  std::string current_;
};

TEST_F(ModsWindowLogicTest, APackagesMenuDisablesItThroughABackupAndEnablesItAgain) {
  logic_.DropPath(folder_);
  const std::filesystem::path zoom = demo_.ClientDir / (current_ + "com.a.zoom_1.2.wotmod");
  const std::filesystem::path off = zoom.string() + ".disabled";
  const std::filesystem::path older = demo_.ClientDir / (current_ + "old/com.a.zoom_1.0.wotmod");
  int node = PackageNode("com.a.zoom_1.2.wotmod");
  ASSERT_GE(node, 0);
  EXPECT_EQ(NodeMenu(logic_.State().Tree, node), std::vector<TControl>{TControl::DisableMod});
  EXPECT_EQ(logic_.State()[TControl::DisableMod].Caption, "Disable");
  EXPECT_TRUE(logic_.State()[TControl::DisableMod].Enabled);

  ui_.Answers({Answer::No});
  logic_.Command(TControl::DisableMod, node);
  EXPECT_TRUE(std::filesystem::exists(zoom));
  EXPECT_TRUE(view_.Steps.empty());

  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::DisableMod, node);
  EXPECT_EQ(view_.Steps, (std::vector<JobPhase>{JobPhase::Compressing}));
  EXPECT_FALSE(std::filesystem::exists(zoom));
  EXPECT_TRUE(std::filesystem::exists(off));
  // The node named this package alone, not every one of its id.
  EXPECT_TRUE(std::filesystem::exists(older));
  EXPECT_TRUE(Told("Moved: 1"));
  EXPECT_NE(view_.BackupFile.find(".zip"), std::string::npos) << "the field shows the backup written";

  // The rescan shows it disabled, greyed, with Enable in its menu.
  node = PackageNode("com.a.zoom_1.2.wotmod.disabled");
  ASSERT_GE(node, 0);
  EXPECT_FALSE(logic_.State().Tree.Nodes[node].Package->Enabled);
  EXPECT_EQ(NodeLook(logic_.State().Tree, node, logic_.ClientState()).Color, (RColor{128, 128, 128}));
  EXPECT_EQ(NodeMenu(logic_.State().Tree, node), std::vector<TControl>{TControl::EnableMod});

  // A command for a node that is no package of the current folder does nothing.
  logic_.Command(TControl::EnableMod, StaleNode("1.25.1.0"));
  logic_.Command(TControl::EnableMod, -1);
  EXPECT_EQ(view_.Steps.size(), 1u);

  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::EnableMod, node);
  EXPECT_TRUE(std::filesystem::exists(zoom));
  EXPECT_FALSE(std::filesystem::exists(off));
}

TEST_F(ModsWindowLogicTest, CarryOverFromAStaleGroupTakesThatFolderAlone) {
  logic_.DropPath(folder_);
  const int oldest = StaleNode("1.24.0.0");
  ASSERT_GE(oldest, 0);
  EXPECT_EQ(NodeMenu(logic_.State().Tree, oldest), std::vector<TControl>{TControl::CarryOverMods});
  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::CarryOverMods, oldest);
  const std::filesystem::path mods = demo_.ClientDir / "mods";
  EXPECT_TRUE(std::filesystem::exists(mods / demo_.Version / "net.marks_1.24.0.0.wotmod"));
  EXPECT_FALSE(std::filesystem::exists(mods / "1.24.0.0"));
  EXPECT_TRUE(std::filesystem::exists(mods / "1.25.1.0" / "net.marks_1.25.1.0.wotmod"));
}

TEST_F(ModsWindowLogicTest, TheStatusLineTellsTheModsWarningsAndSafeMode) {
  logic_.DropPath(folder_);
  const RControlState& line = logic_.State()[TControl::StatusLine];
  EXPECT_TRUE(line.Visible);
  EXPECT_EQ(line.Caption, "Mod warnings: 1");
  EXPECT_NE(line.Hint.find("com.a.zoom"), std::string::npos) << line.Hint;
  // The package's own hint names the copy beside it.
  const int node = PackageNode("com.a.zoom_1.2.wotmod");
  ASSERT_GE(node, 0);
  const std::string hint = NodeHint(logic_.State().Tree.Nodes[static_cast<std::size_t>(node)], 1);
  EXPECT_NE(hint.find("com.a.zoom_1.0.wotmod"), std::string::npos) << hint;

  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::SafeModeOn);
  // Nothing is loaded now: nothing stands in another's way.
  EXPECT_EQ(logic_.State()[TControl::StatusLine].Caption.rfind("Safe mode is on: ", 0), 0u)
      << logic_.State()[TControl::StatusLine].Caption;
  EXPECT_EQ(logic_.State()[TControl::StatusLine].Caption.find("Mod warnings"), std::string::npos);
  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::SafeModeOff);
  EXPECT_EQ(logic_.State()[TControl::StatusLine].Caption, "Mod warnings: 1");
}

TEST_F(WindowLogicTest, SafeModeIsToldEvenWhenTheScanFindsNothingElse) {
  // The demo's game alone, its paths.xml without the external lines, and one package for
  // its only mod: safe mode leaves nothing to find.
  namespace fs = std::filesystem;
  const fs::path bare = temp_.Path("bare");
  fs::create_directories(bare / "res_mods" / demo_.Version);
  fs::copy(demo_.ClientDir / "res", bare / "res", fs::copy_options::recursive | fs::copy_options::create_hard_links);
  for (const char* file : {"version.xml", "game_info.xml", "app_type.xml", "WorldOfTanks.exe", "WoTLauncher.exe"})
    fs::copy_file(demo_.ClientDir / file, bare / file);
  std::string paths, line;
  for (std::istringstream lines(test::ReadWholeFile(demo_.ClientDir / "paths.xml")); std::getline(lines, line);)
    if (line.find("ModPack") == std::string::npos && line.find("C:/") == std::string::npos) paths += line + "\n";
  std::ofstream(bare / "paths.xml", std::ios::binary) << paths;
  test::MakePackage(temp_, "bare/mods/" + demo_.Version + "/com.a.zoom_1.2.wotmod",
                    {{"meta.xml", test::MetaXml("com.a.zoom", "1.2", "Zoom")}, {"res/gui/zoom.xml", "z"}});
  logic_.DropPath(bare.string() + "/");
  ASSERT_EQ(logic_.ClientState(), csFound);
  ui_.Answers({Answer::Yes});
  logic_.Command(TControl::SafeModeOn);
  ASSERT_TRUE(fs::exists(bare / "zelvar-safe-mode"));
  EXPECT_EQ(logic_.ClientState(), csNothingFound);
  EXPECT_EQ(logic_.State()[TControl::StatusLine].Caption, "Safe mode is on: 1 files set aside");
  EXPECT_TRUE(logic_.State()[TControl::StatusLine].Visible);
}

TEST_F(WindowLogicTest, TheCaptionShowsDebugMode) {
  EXPECT_EQ(logic_.Caption(), "Zelvar");
  context_.Settings.DebugMode = true;
  EXPECT_EQ(logic_.Caption(), "Zelvar [Debug mode]");
}

// Game Center takes over and the window closes: what the user set is kept all the same.
TEST_F(WindowLogicTest, AfterGameCenterStartedClosingWritesTheSettings) {
#ifdef _WIN32
  GTEST_SKIP() << kNoGameCenter;
#endif
  const std::string file = temp_.Path("Zelvar.json");
  logic_.LoadSettings(file);
  logic_.ScanFolder(folder_);
  ASSERT_TRUE(logic_.StartGameCenter());
  logic_.Closing();
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The window's state after its commands: what a window draws, without any window.
class WindowStateTest : public WindowLogicTest {
 protected:
  const RControlState& Control(TControl c) const { return logic_.State()[c]; }
  void Scan() {
    logic_.ScanFolder(folder_);
    ASSERT_EQ(logic_.ClientState(), csFound);
  }
};

#ifndef _WIN32
// The game as Wine runs it (its Windows path first on the command line, the demo's prefix):
// Delete asks nothing, says so and leaves everything.
TEST_F(WindowStateTest, NothingIsDeletedWhileTheGameRuns) {
  Scan();
  const std::map<std::string, std::string> before = test::ModsTreeOf(demo_.ClientDir);
  test::TStandInGame::CopySleepTo(temp_.Path("wine/wine64-preloader"));
  const test::TStandInGame game(temp_.Path("wine/wine64-preloader"), "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe",
                                {"WINEPREFIX=" + demo_.Prefix.string()});
  logic_.DeleteChecked(logic_.State().Tree);
  EXPECT_TRUE(ui_.Questions().empty());
  EXPECT_TRUE(view_.Steps.empty());
  ASSERT_FALSE(ui_.Boxes().empty());
  EXPECT_NE(ui_.Boxes().back().Text.find("The game is running"), std::string::npos) << ui_.Boxes().back().Text;
  EXPECT_EQ(test::ModsTreeOf(demo_.ClientDir), before);
}
#endif

// A stale version folder checked on its own: Delete is offered, and without a backup the
// folder goes alone; the current folders and the other stale one stay.
TEST_F(WindowStateTest, AStaleFolderCheckedAloneIsDeletedAlone) {
  namespace fs = std::filesystem;
  temp_.File(fs::relative(demo_.ClientDir / "mods/1.25.1.0/old.wotmod", temp_.Root()).string(), "old");
  temp_.File(fs::relative(demo_.ClientDir / "res_mods/1.25.1.0/gui/old.swf", temp_.Root()).string(), "swf");
  context_.Settings.BackupEnabled = false;
  Scan();
  logic_.ToggleNode(0);  // partly checked: every category
  logic_.ToggleNode(0);  // and none
  EXPECT_FALSE(Control(TControl::Delete).Enabled);
  int stale = -1;
  const TScanTree& tree = logic_.State().Tree;
  for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
    if (tree.Nodes[i].Type == ntStaleVersionFolder && !tree.Nodes[i].StaleFolder->ResMods &&
        tree.Nodes[i].StaleFolder->Version == "1.25.1.0")
      stale = static_cast<int>(i);
  ASSERT_GE(stale, 0);
  logic_.ToggleNode(stale);
  EXPECT_EQ(logic_.State().Tree.Nodes[logic_.State().Tree.NodeOf(ntModsFolder)].State, TCheckState::Partial);
  EXPECT_TRUE(Control(TControl::Delete).Enabled);
  const std::map<std::string, std::string> before = test::ModsTreeOf(demo_.ClientDir);

  ui_.Answers({Answer::Yes});
  logic_.DeleteChecked(logic_.State().Tree);
  EXPECT_EQ(view_.Steps, (std::vector<JobPhase>{JobPhase::Deleting}));
  std::map<std::string, std::string> expected = before;
  std::erase_if(expected, [](const auto& entry) { return entry.first.starts_with("mods/1.25.1.0"); });
  EXPECT_EQ(test::ModsTreeOf(demo_.ClientDir), expected);
}

TEST_F(WindowStateTest, TogglingTheRootCascadesAndTurnsDeleteAndTheBackupPartsOffAndOn) {
  Scan();
  EXPECT_TRUE(Control(TControl::Delete).Enabled);
  EXPECT_EQ(Control(TControl::Delete).Caption, "Delete + Zip");
  const std::uint64_t tree = logic_.State().TreeRevision, checks = logic_.State().ChecksRevision;

  // A partly checked root becomes checked, and every category with it.
  logic_.ToggleNode(0);
  const RWindowState& s = logic_.State();
  auto all = [&s](TCheckState state) {
    for (const TScanTreeNode& node : s.Tree.Nodes)
      if (node.State != TCheckState::None && node.State != state) return false;
    return true;
  };
  EXPECT_TRUE(all(TCheckState::Checked));
  EXPECT_TRUE(context_.Settings.SelectedScreenshots);

  logic_.SetNodeState(0, TCheckState::Unchecked);
  EXPECT_TRUE(all(TCheckState::Unchecked));
  EXPECT_FALSE(context_.Settings.SelectedMods);
  EXPECT_FALSE(Control(TControl::Delete).Enabled);
  EXPECT_FALSE(Control(TControl::BackupNow).Enabled);
  EXPECT_FALSE(Control(TControl::BackupCache).Enabled);
  EXPECT_EQ(s.TreeRevision, tree);
  EXPECT_EQ(s.ChecksRevision, checks + 2);
  EXPECT_EQ(view_.Last.Tree.Nodes[0].State, TCheckState::Unchecked) << "the window was drawn";

  logic_.ToggleNode(s.Tree.NodeOf(ntInternalMods));
  EXPECT_EQ(s.Tree.Nodes[0].State, TCheckState::Partial);
  EXPECT_TRUE(context_.Settings.SelectedMods);
  EXPECT_TRUE(Control(TControl::Delete).Enabled);
  EXPECT_TRUE(Control(TControl::BackupNow).Enabled);
}

TEST_F(WindowStateTest, TheBoxesAndItemsWriteTheirSettingsAndShowThem) {
  Scan();
  struct RCase {
    TControl Control;
    bool RSettingsGlobals::*Setting;
  };
  for (const RCase& c : {RCase{TControl::BackupReplays, &RSettingsGlobals::BackupReplays},
                         RCase{TControl::BackupInternalMods, &RSettingsGlobals::BackupInternalMods},
                         RCase{TControl::UniqueNames, &RSettingsGlobals::BackupUniqueName},
                         RCase{TControl::ScanOnStartup, &RSettingsGlobals::ScanOnStartup}}) {
    for (const bool on : {false, true, false}) {
      logic_.Command(c.Control, on);
      EXPECT_EQ(context_.Settings.*c.Setting, on) << static_cast<int>(c.Control);
      EXPECT_EQ(Control(c.Control).Checked, on) << static_cast<int>(c.Control);
    }
  }
  // One box keeps both the preferences and XVM's tokens.
  logic_.Command(TControl::KeepPreferences, 0);
  EXPECT_FALSE(context_.Settings.KeepPreferences);
  EXPECT_FALSE(context_.Settings.KeepXVMTokens);
  EXPECT_FALSE(Control(TControl::KeepPreferences).Checked);
  logic_.Command(TControl::KeepPreferences, 1);
  EXPECT_TRUE(context_.Settings.KeepPreferences && context_.Settings.KeepXVMTokens);

  // No backup: the plain Delete, and the archive's controls off.
  logic_.Command(TControl::Backup, 0);
  EXPECT_FALSE(context_.Settings.BackupEnabled);
  EXPECT_EQ(Control(TControl::Delete).Caption, "Delete");
  for (TControl c : {TControl::BackupFile, TControl::ChooseBackupFile, TControl::BackupNow, TControl::BackupLogs})
    EXPECT_FALSE(Control(c).Enabled) << static_cast<int>(c);
}

TEST_F(WindowStateTest, TheCompressionItemsShowOneLevelAndTheMenuDropsALevelItDoesNotOffer) {
  context_.Settings.BackupCompressRatio = 3;
  logic_.Tick();
  EXPECT_TRUE(Control(TControl::CompressNone).Checked);
  EXPECT_EQ(context_.Settings.BackupCompressRatio, 3) << "kept until the menu opens";
  logic_.Command(TControl::SettingsMenu);
  EXPECT_EQ(context_.Settings.BackupCompressRatio, 0);
  logic_.Command(TControl::CompressMaximum);
  EXPECT_EQ(context_.Settings.BackupCompressRatio, 7);
  int checked = 0;
  for (TControl c :
       {TControl::CompressNone, TControl::CompressFast, TControl::CompressNormal, TControl::CompressMaximum})
    checked += Control(c).Checked ? 1 : 0;
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(Control(TControl::CompressMaximum).Checked);
}

// This build has no update address: its item is off with the reason, the setting kept.
TEST_F(WindowStateTest, AnItemTheBuildCannotHonourIsOffAndSaysWhy) {
  context_.Settings.AutoCheckUpdate = true;
  logic_.Tick();
  EXPECT_FALSE(Control(TControl::CheckUpdates).Enabled);
  EXPECT_FALSE(Control(TControl::CheckUpdates).Checked);
  EXPECT_FALSE(Control(TControl::CheckUpdates).Hint.empty());
  EXPECT_TRUE(context_.Settings.AutoCheckUpdate);
  EXPECT_TRUE(Control(TControl::RememberComponents).Enabled);
}

// The modal panel keeps the user's hands off; a command that comes all the same is not
// taken, and a close is refused but stops the scan.
TEST_F(WindowStateTest, WhileAScanRunsCommandsAreNotTakenAndClosingIsRefused) {
  bool busySeen = false, closed = true;
  view_.DuringWork = [&] {
    busySeen = logic_.State().Busy;
    logic_.Command(TControl::Backup, 0);
    logic_.ToggleNode(0);
    closed = logic_.CloseRequested({});
  };
  logic_.ScanFolder(folder_);
  view_.DuringWork = nullptr;
  EXPECT_TRUE(busySeen);
  EXPECT_TRUE(context_.Settings.BackupEnabled);
  EXPECT_FALSE(closed);
  EXPECT_EQ(logic_.ClientState(), csNoClient);
  EXPECT_EQ(view_.Tree.Nodes.at(0).Caption, Text(sScanStopped, kEnglish));
  EXPECT_FALSE(logic_.State().Busy);
  EXPECT_EQ(logic_.State().ChecksRevision, 0u) << "no toggle taken";
  // The next scan is not stopped by the close asked during this one.
  logic_.ScanFolder(folder_);
  EXPECT_EQ(logic_.ClientState(), csFound);
  EXPECT_TRUE(logic_.CloseRequested({{10, 20, 400, 600}, true}));
  EXPECT_EQ(context_.Settings.WindowWidth, 400);
  EXPECT_TRUE(context_.Settings.WindowMaximized);
}

TEST_F(WindowStateTest, TheFileQuestionsAreValuesAndTheAnswersAreTaken) {
  view_.Chosen = std::nullopt;
  logic_.Command(TControl::ChooseClient);
  ASSERT_EQ(view_.Asked.size(), 1u);
  EXPECT_FALSE(view_.Asked[0].Save);
  EXPECT_TRUE(view_.Asked[0].FileMustExist);
  EXPECT_EQ(view_.Asked[0].Filter, "WorldOfTanks (*.exe)|WorldOfTanks.exe");
  EXPECT_EQ(view_.ScansBegun, 0) << "cancelled";

  view_.Chosen = folder_ + "WorldOfTanks.exe";
  logic_.Command(TControl::ChooseClient);
  EXPECT_EQ(logic_.ClientState(), csFound);
  EXPECT_EQ(Control(TControl::ClientPath).Caption, folder_ + "WorldOfTanks.exe");

  view_.Chosen = temp_.Path("chosen");
  logic_.Command(TControl::ChooseBackupFile);
  ASSERT_EQ(view_.Asked.size(), 3u);
  EXPECT_TRUE(view_.Asked[2].Save);
  EXPECT_EQ(view_.Asked[2].Filter, "Archive-files (*.zip)|*.zip|All files (*.*)|*.*");
  EXPECT_EQ(Control(TControl::BackupFile).Caption, temp_.Path("chosen.zip"));
  // The next question starts from the name shown; a cancel keeps it.
  view_.Chosen = std::nullopt;
  logic_.Command(TControl::ChooseBackupFile);
  ASSERT_EQ(view_.Asked.size(), 4u);
  EXPECT_EQ(view_.Asked[3].FileName, temp_.Path("chosen.zip"));
  EXPECT_EQ(Control(TControl::BackupFile).Caption, temp_.Path("chosen.zip"));
}

TEST_F(WindowStateTest, WithoutScanAtStartThePromptShowsUntilAScanIsAsked) {
  context_.Settings.ScanOnStartup = false;
  EXPECT_FALSE(logic_.Start(temp_.Path("Zelvar.json")));
  EXPECT_TRUE(logic_.State().PathPrompt);
  EXPECT_TRUE(logic_.State().Tree.Empty());
  EXPECT_FALSE(Control(TControl::Delete).Enabled);
  EXPECT_EQ(Control(TControl::Scan).Caption, "Scan");
  logic_.DropFile(folder_ + "version.xml");
  EXPECT_FALSE(logic_.State().PathPrompt);
  EXPECT_EQ(logic_.State().ClientState, csFound);
}

}  // namespace
}  // namespace zelvar
