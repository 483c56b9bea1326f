/*
 * Runs whole scans over small game clients laid out in temporary folders, and checks the result
 * code, the files in each category and the statistics sent. A fixture test usually builds a client
 * with MakeClient, changes its files or record, and calls Scan, which turns the current settings
 * into options and keeps the outcome in `scan`. The server check, the extended list's download and
 * the pause after a count are replaced through `inputs`, so no test needs a network. Settings,
 * recorded hits and the job live on between scans of one test, so a test that scans twice must
 * clear or change what it compares.
 */
#include "scanner/FolderWalkers.h"
#include "scanner/ModsScaner.h"

#include "ScanFixture.h"
#include "core/Language.h"
#include "core/Statistics.h"
#include "core/TextLines.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "integrity/UpdateCheck.h"
#include "integrity/WOTUpdate.h"
#include "settings/Globals.h"
#include "tests/support/RecordingSender.h"
#include "tests/support/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace zelvar {
namespace {

using test::LineCount;
using test::MakeClient;
using test::PathsXmlText;
using test::TempTree;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// GoogleTest makes a new fixture for each test, so folders, settings and hits never pass from one
// test to another.
class ScanDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The extended list stays off unless a test turns it on and supplies its own source.
    settings.DownloadExtendedList = false;
    // The sender is a member registered by pointer, so TearDown must unregister it before the
    // fixture is destroyed.
    SetStatisticsSender(&sender);
    inputs.HomeFolder = tree.Path("home/");
    inputs.ExtendedListSource = {};
  }
  void TearDown() override { SetStatisticsSender(nullptr); }

  // A server check that leaves `result` as the integrity check's outcome.
  void ServerAnswers(const RWOTUpdate& result) {
    // The answer is copied into the function, so a caller's local or a loop's row may go away
    // before the scan. The load events are raised in the order of a real download, and the job is
    // read after the start, the progress and the finish to see what the scan made of them.
    inputs.CheckUpdateServer = [this, result](const RWOTInfo& client, const RLoadEvents& events) {
      checkedClient = client.ClientPath;
      events.OnLoadStart();
      phasesAtLoad.push_back(job.Phase());
      events.OnLoadProgress(42);
      percentAtLoad = job.Snapshot().Percent();
      events.OnLoadFinish();
      phasesAtLoad.push_back(job.Phase());
      return result;
    };
  }

  // A scan with the options the settings give, as the window and console do.
  std::uint16_t Scan(const RWOTInfo& c) {
    // Options are built anew on each call, so a setting changed between two scans takes effect in
    // the second.
    scan = ScanClient(c, ScanOptionsFrom(settings, kEnglish), inputs, job);
    return scan.Code;
  }

  TempTree tree;
  test::RecordingSender sender;
  RSettingsGlobals settings;
  RScanInputs inputs;
  RScanOutcome scan;
  // Set only when the server check runs; empty means the scan never asked for it.
  std::string checkedClient;
  TJobControl job;
  std::vector<JobPhase> phasesAtLoad;  // the job's phase in the server step and after it
  // Stays -1 until a server check has reported progress.
  int percentAtLoad = -1;
};

TEST_F(ScanDriverTest, AnUnrecognisedOrDamagedClientGivesCodeTwo) {
  struct Case {
    const char* what;
    // Spoils either the client's record or its files on disk, after both have been laid out in
    // good order.
    std::function<void(RWOTInfo&, const TempTree&)> spoil;
    const char* problem;  // a part of the reason given for paths.xml; null when there is none
  };
  // Three rows go past a limit: 49 lines is one short of the 50 that the next test accepts, 70,000
  // lines is more than the 65538 the reason must name, and 16 MB of blanks on top of an ordinary
  // text exceeds 16 MB.
  const Case cases[] = {
      {"no launcher, no publisher", [](RWOTInfo& c, const TempTree&) { c.IsWargaming = false; }, nullptr},
      {"no version.xml", [](RWOTInfo& c, const TempTree&) { std::filesystem::remove(c.VersionXML); }, nullptr},
      {"no paths.xml", [](RWOTInfo& c, const TempTree&) { std::filesystem::remove(c.PathsXML); }, nullptr},
      {"no res_mods version folder", [](RWOTInfo& c, const TempTree&) { c.ResModsDir.clear(); }, nullptr},
      {"paths.xml of 49 lines",
       [](RWOTInfo& c, const TempTree& t) {
         // PathsXmlText puts 9 lines around its packages, so 40 packages give 49 lines.
         t.File("client/paths.xml", PathsXmlText({}, 40));
         (void)c;
       },
       "paths.xml"},
      {"paths.xml of 70,000 lines",
       [](RWOTInfo&, const TempTree& t) { t.File("client/paths.xml", PathsXmlText({}, 70000)); }, "65538"},
      {"paths.xml over 16 MB",
       [](RWOTInfo&, const TempTree& t) { t.File("client/paths.xml", PathsXmlText({}) + std::string(16 << 20, ' ')); },
       "16"},
      {"paths.xml that cannot be judged",
       [](RWOTInfo&, const TempTree& t) { t.File("client/paths.xml", PathsXmlText({"<Path/>"})); }, "paths.xml"},
      {"no res_mods folder",
       [](RWOTInfo& c, const TempTree&) { std::filesystem::remove_all(c.ClientPath + "res_mods"); }, nullptr},
  };
  for (const Case& test : cases) {
    // Each row gets its own tree, because spoiling removes or overwrites files that the next row
    // needs.
    TempTree client;
    RWOTInfo c = MakeClient(client);
    // This replay would be listed if the scan went on, so its absence below shows that the scan
    // stopped before the categories were filled.
    client.File("client/replays/r.wotreplay");
    test.spoil(c, client);
    EXPECT_EQ(Scan(c), scDamaged) << test.what;
    EXPECT_FALSE(scan.Mods.ReplayFiles.Found) << test.what;
    EXPECT_THAT(scan.Mods.ModsFolder.Folders.Paths(), IsEmpty()) << test.what;
    // Rows with null make no claim about the reason; they do not require it to be empty.
    if (test.problem) {
      EXPECT_THAT(scan.Mods.ModifiedPathsXML.Problem, HasSubstr(test.problem)) << test.what;
    }
  }
  // Hits add up over all the rows, so one check after the loop covers every damaged client.
  EXPECT_THAT(sender.hits, IsEmpty()) << "a damaged client sends no timing";
}

TEST_F(ScanDriverTest, GameInfoWithoutThePublisherCountsAsWargamingsAndFiftyLinesAreJudged) {
  // 41 packages and the 9 lines around them make 50, the smallest count that is still judged.
  ASSERT_EQ(LineCount(PathsXmlText({}, 41)), 50);
  RWOTInfo c = MakeClient(tree, PathsXmlText({}, 41));
  // The launcher makes up for the missing publisher. With neither, the client is refused, as in
  // the first row of the test above.
  c.IsWargaming = false;
  c.HasLauncher = true;
  EXPECT_EQ(Scan(c), scNothingFound);
  EXPECT_THAT(sender.hits, ElementsAre("timing Scan WOT/TimeOfScan/")) << "a clean client is still timed";
}

TEST_F(ScanDriverTest, WithoutAModsFolderTheScanStopsAfterResMods) {
  RWOTInfo c = MakeClient(tree);
  tree.File("client/res_mods/1.26.1.0/gui/flash/x.swf");
  std::filesystem::remove_all(c.ClientPath + "mods");
  EXPECT_EQ(Scan(c), scDamaged);
  // The code says damaged, yet what was read before the stop stays in the outcome. A missing
  // res_mods folder, by contrast, ends the scan with nothing listed.
  EXPECT_TRUE(scan.Mods.ResModsFolder.Found);
}

// Puts files of mostly different sizes in each category's place, so that one landing in the wrong
// category, or counted twice, shows in the totals as well as in the lists.
TEST_F(ScanDriverTest, FillsEveryCategoryFromItsPlace) {
  // A client outside any prefix: an external mod counts only inside the client folder.
  RWOTInfo c = MakeClient(tree, PathsXmlText({"<Path>./ModPack</Path>", "<Path>" + tree.Path("external") + "</Path>"}));
  // "./ModPack" resolves inside the client folder, so these 7 bytes count as an external mod.
  tree.File("client/ModPack/mod.pkg", "1234567");
  // These 8 bytes lie outside the client: the line in paths.xml is recorded, but the file must
  // appear in no list and no total.
  tree.File("external/elsewhere.pkg", "12345678");
  tree.File("client/mods/1.26.1.0/a.wotmod", "12");
  tree.File("client/res_mods/1.26.1.0/b.xml", "123");
  tree.File("client/res_mods/old.log", "1");  // a mod folder's own: not a log file
  const std::string big = tree.File("client/Updates/patch.wgpkg", "");
  // 3 GiB is more than a signed 32-bit number holds, so a size narrowed on its way to the totals
  // would fail here. The ull suffix keeps the shift itself from overflowing an int.
  std::filesystem::resize_file(big, 3ull << 30);
  tree.File("client/python.log", "1234");
  tree.File("client/screenshots/shot_001.jpg", "12345");
  tree.File("client/replays/battle.wotreplay", "123456");
  // The cache folder is taken from where preferences.xml lies, as the check of CacheFolder.Folder
  // shows.
  c.PreferencesXML = tree.File("appdata/WorldOfTanks/preferences.xml", "12");
  tree.File("appdata/WorldOfTanks/dossier_cache/x.dat", "1");

  ASSERT_EQ(Scan(c), scFound);
  const RMods& m = scan.Mods;
  EXPECT_THAT(m.ModsFolder.Files.Paths(), ElementsAre(c.ClientPath + "mods/1.26.1.0/a.wotmod"));
  EXPECT_EQ(m.ModsFolder.Folder, c.ClientPath + "mods/");
  // The category's own folder comes last, after the folders inside it, so removing them in this
  // order reaches a parent only after its children.
  EXPECT_EQ(m.ModsFolder.Folders.Paths().back(), c.ClientPath + "mods/");
  // b.xml and old.log; the latter must then be missing from LogFiles.
  EXPECT_EQ(m.ResModsFolder.Files.Count(), 2);
  EXPECT_EQ(m.ResModsFolder.Folder, c.ClientPath + "res_mods/");
  EXPECT_TRUE(m.ModifiedPathsXML.Found);
  EXPECT_EQ(m.ModifiedPathsXML.FileName, c.PathsXML);
  // Both foreign lines are recorded, so that both can be repaired; Outside alone decides whether
  // their files are collected.
  ASSERT_EQ(m.ModifiedPathsXML.Records.size(), 2u);
  EXPECT_FALSE(m.ModifiedPathsXML.Records[0].Outside);
  EXPECT_TRUE(m.ModifiedPathsXML.Records[1].Outside);
  EXPECT_THAT(m.ExternalMods.Files.Paths(), ElementsAre(c.ClientPath + "ModPack/mod.pkg"));
  // External mods may come from several places, so there is no single folder to name.
  EXPECT_TRUE(m.ExternalMods.Folder.empty());
  EXPECT_EQ(m.UpdatesFiles.Size, 3ll << 30);
  EXPECT_EQ(m.UpdatesFiles.Folder, c.ClientPath + "Updates/");
  EXPECT_THAT(m.LogFiles.Files.Paths(), ElementsAre(c.ClientPath + "python.log"));
  EXPECT_EQ(m.LogFiles.Folder, c.ClientPath);
  EXPECT_THAT(m.ScreenshotFiles.Files.Paths(), ElementsAre(c.ClientPath + "screenshots/shot_001.jpg"));
  EXPECT_THAT(m.ReplayFiles.Files.Paths(), ElementsAre(c.ClientPath + "replays/battle.wotreplay"));
  EXPECT_EQ(m.CacheFolder.Folder, tree.Path("appdata/WorldOfTanks/"));
  EXPECT_THAT(m.CacheFolder.Files.Paths(), ElementsAre(tree.Path("appdata/WorldOfTanks/dossier_cache/x.dat")))
      << "preferences.xml is kept by default";

  // In order: mods, the two res_mods files, ModPack, the update, log, screenshot, replay and
  // dossier cache. The outside mod's 8 bytes and the kept preferences' 2 bytes are left out,
  // giving 3 GiB + 29.
  const std::int64_t all = 2 + 3 + 1 + 7 + (3ll << 30) + 4 + 5 + 6 + 1;
  EXPECT_EQ(TotalSize(m), all);
  EXPECT_EQ(SelectedSize(m, settings), all - 5 - 6) << "screenshots and replays are not selected by default";
  // Selection is worked out from the settings at the time of the call, so unticking a category
  // needs no new scan.
  settings.SelectedUpdates = false;
  EXPECT_EQ(SelectedSize(m, settings), all - 5 - 6 - (3ll << 30));
  EXPECT_EQ(TotalSize(RMods{}), 0);

  // The next scan's result is a fresh one.
  std::filesystem::remove_all(tree.Path("external"));
  std::filesystem::remove_all(c.ClientPath + "Updates");
  // The ModPack folder stays on disk, but no line names it any more, so it must drop out of the
  // external mods.
  tree.File("client/paths.xml", PathsXmlText());
  ASSERT_EQ(Scan(c), scFound);
  EXPECT_FALSE(scan.Mods.ExternalMods.Found);
  EXPECT_FALSE(scan.Mods.UpdatesFiles.Found);
  // 22 bytes remain: the 29 small ones without ModPack's 7.
  EXPECT_EQ(TotalSize(scan.Mods), all - 7 - (3ll << 30));
}

TEST_F(ScanDriverTest, TheClientFolderAndAFolderNamedTwiceAreEachReadOnce) {
  // The mod pack lies on the drive of the client's prefix: inside the game's world.
  const std::string external = tree.Path("prefix/drive_c/external");
  // One folder is named without and with a trailing slash, then its subfolder is named as well,
  // which the walk of the parent already covers.
  RWOTInfo c = MakeClient(tree, PathsXmlText({"<Path>" + external + "</Path>", "<Path>" + external + "/</Path>",
                                              "<Path>" + external + "/sub</Path>"}));
  c.WinePrefix = tree.Path("prefix/");
  // The link's target is relative to dosdevices, so c: leads to prefix/drive_c and the mod pack
  // counts as inside the prefix.
  tree.Link("../drive_c", "prefix/dosdevices/c:");
  tree.File("prefix/drive_c/external/mod.pkg", "1234567");
  tree.File("prefix/drive_c/external/sub/more.pkg", "12");
  tree.File("client/python.log", "1234");
  tree.File("client/replays/battle.wotreplay", "123456");
  std::map<std::string, int> opened;
  // The observer outlives the scan and holds a reference to a local map. It is removed right after
  // the scan, before an ASSERT could leave the test with it still set.
  SetFolderOpenObserver([&opened](const std::string& folder) { ++opened[folder]; });
  const int result = Scan(c);
  SetFolderOpenObserver({});
  ASSERT_EQ(result, scFound);
  EXPECT_EQ(opened[c.ClientPath], 1) << "logs and replays come from one walk";
  // A folder never opened reads as 0 in the map, so this catches a skipped walk as well as a
  // repeated one.
  EXPECT_EQ(opened[external + "/"], 1);
  EXPECT_EQ(opened[external + "/sub/"], 1);
  const RMods& m = scan.Mods;
  EXPECT_THAT(m.ExternalMods.Files.Paths(), UnorderedElementsAre(external + "/mod.pkg", external + "/sub/more.pkg"));
  // 7 + 2; reading the subfolder a second time would give 11.
  EXPECT_EQ(m.ExternalMods.Size, 9);
  EXPECT_THAT(m.LogFiles.Files.Paths(), ElementsAre(c.ClientPath + "python.log"));
  EXPECT_THAT(m.ReplayFiles.Files.Paths(), ElementsAre(c.ClientPath + "replays/battle.wotreplay"));
}

TEST_F(ScanDriverTest, TheDeepAnalysisExcusesOneFilePerOfficialEntry) {
  // The client's 100 packages are all named by the lists below, which keeps the lists above the
  // share of game files they must name, although they leave out a few libraries and sound banks.
  RWOTInfo c = MakeClient(tree, PathsXmlText({}, 100));
  tree.File("client/res/audio/official.bnk");
  tree.File("client/res/audio/extra.bnk", "12");
  tree.File("client/res/audio/twice.bnk");
  tree.File("client/res/audio/debug.log", "1");
  tree.File("client/win64/WorldOfTanks.exe");
  tree.File("client/win64/vivoxsdk.dll");
  tree.File("client/win64/injected.dll", "123");
  tree.File("client/win32/any.dll");  // no win32 entries: win32 is only counted
  RWOTUpdate update;
  update.Error = false;
  // Backslashes in the lists must match the slashes of the paths on disk.
  update.Client.Files = {{"res\\audio\\official.bnk", 1}, {"win64\\WorldOfTanks.exe", 1}, {"win64\\vivoxsdk.dll", 1}};
  update.SDContent.Files = {{"res/audio/twice.bnk", 1}};
  // Names the file of the SD list again in other letter case. Two entries for one file excuse that
  // file and must not excuse another in its place.
  update.HDContent.Files = {{"RES\\audio\\TWICE.bnk", 1}};
  for (int i = 0; i < 100; ++i) update.Locale.Files.push_back({"res/packages/p" + std::to_string(i) + ".pkg", 1});
  // The version must equal the client's, or the lists would be set aside and nothing reported as
  // foreign.
  update.ServerVersionXML = "<version>" + c.VersionRaw + "</version>";
  ServerAnswers(update);

  ASSERT_EQ(Scan(c), scFound);
  EXPECT_EQ(checkedClient, c.ClientPath);
  // debug.log is in no list either, yet it is not reported as an external mod.
  EXPECT_THAT(scan.Mods.ExternalMods.Files.Paths(),
              UnorderedElementsAre(c.ClientPath + "res/audio/extra.bnk", c.ClientPath + "win64/injected.dll"));
  // 2 bytes of extra.bnk and 3 of injected.dll.
  EXPECT_EQ(scan.Mods.ExternalMods.Size, 5);
  EXPECT_EQ(scan.ServerWarning, "");
  EXPECT_THAT(sender.hits, ElementsAre("event Connect WOT/Run/Successfully/-1", "timing Scan WOT/TimeOfScan/"));
}

// Lists that name every package can still leave out the game's other files. They must
// name 95 of every 100 game files found; and a file of a kind the game ships (a
// translation, a sound bank, a library) is foreign only where the lists name a file of
// that kind in its folder.
TEST_F(ScanDriverTest, TheListsProveThemselvesOnTheGamesOwnFiles) {
  RWOTInfo c = MakeClient(tree, PathsXmlText({}, 100));
  const std::vector<std::string> game = {"res/text/lc_messages/menu.mo", "res/audioww2/audio_mods.xml",
                                         "res/audioww2/voice.bnk",       "win32/WorldOfTanks.exe",
                                         "win64/WorldOfTanks.exe",       "win64/vivoxsdk.dll"};
  for (const std::string& file : game) tree.File("client/" + file);
  for (const char* file : {"res/scripts/cheat.pyc", "win64/dinput8.dll", "win32/mod.asi"})
    tree.File(std::string("client/") + file, "12");
  // Builds an answer of the client's own version that always names the 100 packages, so the rows
  // differ only in which other files are named. Packages and the rest go into different lists,
  // which must be taken together.
  const auto lists = [&](std::vector<std::string> names) {
    RWOTUpdate update;
    update.Error = false;
    update.ServerVersionXML = "<version>" + c.VersionRaw + "</version>";
    for (int i = 0; i < 100; ++i) update.SDContent.Files.push_back({"res/packages/p" + std::to_string(i) + ".pkg", 1});
    for (const std::string& name : names) update.Client.Files.push_back({name, 1});
    return update;
  };
  struct Case {
    const char* what;
    RWOTUpdate update;
    std::vector<std::string> external;  // relative to the client; empty with a reason: not used
    const char* reason;
  };
  // 107 game files are counted: 100 packages, the six above and dinput8.dll, whose kind the game
  // ships. Programs and packages alone name 102 of them, about 95.3 percent, and pass; but no
  // library is named in win64, so dinput8.dll is not foreign. In the third row dinput8.dll is
  // named and vivoxsdk.dll is not, so the latter is foreign. Packages alone name 100, about 93.5
  // percent, and the lists are refused.
  const Case cases[] = {
      {"every game file", lists(game), {"res/scripts/cheat.pyc", "win64/dinput8.dll", "win32/mod.asi"}, ""},
      {"packages and programs only",
       lists({"win32/WorldOfTanks.exe", "win64/WorldOfTanks.exe"}),
       {"res/scripts/cheat.pyc", "win32/mod.asi"},
       ""},
      {"every library but one",
       lists({"res/text/lc_messages/menu.mo", "res/audioww2/audio_mods.xml", "res/audioww2/voice.bnk",
              "win32/WorldOfTanks.exe", "win64/WorldOfTanks.exe", "win64/dinput8.dll"}),
       {"res/scripts/cheat.pyc", "win64/vivoxsdk.dll", "win32/mod.asi"},
       ""},
      {"nothing but packages",
       lists({}),
       {},
       "the server's lists leave out 7 of the 107 game files found in res, win32 and win64"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ServerAnswers(k.update);
    // The code differs by row, since the last one finds nothing; what matters is that the scan ran
    // through.
    ASSERT_NE(Scan(c), scDamaged);
    std::vector<std::string> expected;
    for (const std::string& file : k.external) expected.push_back(c.ClientPath + file);
    EXPECT_THAT(scan.Mods.ExternalMods.Files.Paths(), ::testing::UnorderedElementsAreArray(expected));
    // An empty reason in the row means that the lists are expected to be used.
    EXPECT_EQ(scan.Server.ListsMatchClient, *k.reason == '\0');
    EXPECT_EQ(scan.Server.ListsMismatch, k.reason);
    EXPECT_EQ(scan.ServerWarning.empty(), *k.reason == '\0');
  }
}

class RecordingUI final : public IUserInterface {
 public:
  // Errors and messages share one list, so the test notices either kind. Questions are answered No
  // and leave no trace here.
  void ShowError(const std::string& text) override { warnings.push_back(text); }
  void ShowMessage(const std::string& text) override { warnings.push_back(text); }
  Answer Ask(const std::string&, Buttons) override { return Answer::No; }
  std::vector<std::string> warnings;
};

// Lists that miss the client's own packages, or that are another version's, would make
// the game's own files foreign: the deep analysis is skipped with a warning.
TEST_F(ScanDriverTest, ServerListsThatDoNotAccountForTheClientAreNotUsed) {
  RecordingUI ui;
  // The scan sees a pointer to a local object, so it must be reset at the end. The checks in
  // between are EXPECTs, which do not leave the test early.
  SetUserInterface(&ui);
  RWOTInfo c = MakeClient(tree);
  tree.File("client/res/audio/official.bnk");
  tree.File("client/win64/WorldOfTanks.exe");
  // Right version, but none of the client's 50 packages is named.
  RWOTUpdate shortLists;
  shortLists.Error = false;
  shortLists.Client.Files = {{"res/audio/official.bnk", 1}, {"win64/WorldOfTanks.exe", 1}};
  shortLists.ServerVersionXML = "<version>" + c.VersionRaw + "</version>";
  shortLists.ServerPathsXML = "<root><Paths></Paths></root>";
  RWOTUpdate otherVersion = shortLists;
  // Adds the 50 missing packages, so that the version is the only thing left to refuse these lists
  // for.
  for (int i = 0; i < 50; ++i) otherVersion.Client.Files.push_back({"res/packages/p" + std::to_string(i) + ".pkg", 1});
  otherVersion.ServerVersionXML = "<version> v.1.26.0.0 #100 </version>";

  for (const RWOTUpdate& update : {shortLists, otherVersion}) {
    // The two answers differ in version, which tells them apart inside the loop.
    const bool packagesLeftOut = update.ServerVersionXML == shortLists.ServerVersionXML;
    ui.warnings.clear();
    ServerAnswers(update);
    EXPECT_EQ(Scan(c), scNothingFound);
    EXPECT_FALSE(scan.Mods.ExternalMods.Found) << "every package file would be foreign";
    EXPECT_FALSE(scan.Server.ListsMatchClient);
    EXPECT_FALSE(scan.Server.ListsMismatch.empty());
    EXPECT_EQ(scan.Server.ServerPathsXML, "") << "merely <Paths> is no paths.xml";
    // The scanner shows nothing itself: the warning is for the console or the window.
    EXPECT_TRUE(ui.warnings.empty());
    // The first warning gives 50 packages left out of 50; the second gives the client's version
    // and the server's, without the blanks around the text in its tag.
    EXPECT_EQ(scan.ServerWarning,
              packagesLeftOut ? TextWith(sServerListsShort, kEnglish, {"50", "50"})
                              : TextWith(sServerListsMismatch, kEnglish,
                                         {"v.1.26.1.0 #546", TrimBlanks(ExtractVersionTag(update.ServerVersionXML))}));
  }
  SetUserInterface(nullptr);
}

// With the keep flags on, the cache lists only what a deletion removes, so a cleaned
// cache is no category at all.
TEST_F(ScanDriverTest, TheCacheListsOnlyWhatTheKeepFlagsLetGo) {
  RWOTInfo c = MakeClient(tree);
  c.PreferencesXML = tree.File("appdata/WorldOfTanks/preferences.xml", "12");
  // Upper case and a suffix: the flag for preferences must cover this file too, as the rows below
  // show.
  const std::string ct = tree.File("appdata/WorldOfTanks/PREFERENCES_CT.XML", "12");
  const std::string token = tree.File("appdata/WorldOfTanks/xvm/tokens/123.json", "12");
  const std::string dossier = tree.File("appdata/WorldOfTanks/dossier_cache/x.dat", "1");
  struct Case {
    bool preferences, tokens;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {false, false, {c.PreferencesXML, ct, token, dossier}},
      {true, false, {token, dossier}},
      {false, true, {c.PreferencesXML, ct, dossier}},
      {true, true, {dossier}},
  };
  for (const Case& k : cases) {
    settings.KeepPreferences = k.preferences;
    settings.KeepXVMTokens = k.tokens;
    Scan(c);
    EXPECT_THAT(scan.Mods.CacheFolder.Files.Paths(), ::testing::UnorderedElementsAreArray(k.listed))
        << k.preferences << k.tokens;
    // Each file has 2 bytes except the dossier, which has 1 and is listed in every row. Four files
    // thus give 7 bytes, and the dossier alone gives 1.
    EXPECT_EQ(scan.Mods.CacheFolder.Size, 2 * static_cast<std::int64_t>(k.listed.size()) - 1);
  }

  // Both keep flags are still on from the last row, so once the dossier is gone only kept files
  // remain in the cache folder.
  std::filesystem::remove_all(tree.Path("appdata/WorldOfTanks/dossier_cache"));
  EXPECT_EQ(Scan(c), scNothingFound) << "a cleaned client";
  EXPECT_FALSE(scan.Mods.CacheFolder.Found);
  EXPECT_EQ(scan.Mods.CacheFolder.Size, 0);
}

TEST_F(ScanDriverTest, AFailedServerCheckIsReportedAndTheScanGoesOnWithoutDeepAnalysis) {
  RWOTInfo c = MakeClient(tree);
  tree.File("client/res/audio/extra.bnk");
  tree.File("client/res_mods/1.26.1.0/a.xml");
  RWOTUpdate failed;
  // Were this list used, extra.bnk would count as foreign, since a sound bank of the same folder
  // is named and it is not.
  failed.Client.Files = {{"res/audio/other.bnk", 1}};
  failed.Error = true;
  // A paths.xml of another version that the failed check still brought: not a reference.
  failed.ServerPathsXML = PathsXmlText({}, 0);
  ServerAnswers(failed);

  ASSERT_EQ(Scan(c), scFound);
  // The download shows on the scan's job, then the scan counts on.
  EXPECT_EQ(phasesAtLoad, (std::vector<JobPhase>{JobPhase::Downloading, JobPhase::Scanning}));
  EXPECT_EQ(percentAtLoad, 42);
  EXPECT_EQ(job.Phase(), JobPhase::Scanning);
  EXPECT_GT(job.Snapshot().Done, 0u);
  EXPECT_FALSE(scan.Mods.ExternalMods.Found);
  // The text the check brought names no packages, so taking it as the reference would have made
  // the client's package lines foreign.
  EXPECT_FALSE(scan.Mods.ModifiedPathsXML.Found);
  EXPECT_THAT(sender.hits, ElementsAre("event Connect WOT/Run/Error/-1", "timing Scan WOT/TimeOfScan/"));

  // With the server option off the check is not even asked for.
  sender.hits.clear();
  checkedClient.clear();
  // Two separate switches: this one keeps the server from being asked, the next one keeps the
  // timing from being sent.
  settings.ConnectToGameServer = false;
  settings.SendStatistics = false;
  ASSERT_EQ(Scan(c), scFound);
  EXPECT_TRUE(checkedClient.empty());
  EXPECT_THAT(sender.hits, IsEmpty());
}

TEST_F(ScanDriverTest, TheExtendedListJoinsExternalModsOnlyWhileItsOptionIsOn) {
  RWOTInfo c = MakeClient(tree);
  tree.File("client/xvm.log", "12");
  int downloads = 0;
  // The .invalid domain is reserved and never resolves; the function below answers in place of the
  // network.
  inputs.ExtendedListSource.URL = "https://lists.invalid/ExtendedList.json";
  inputs.ExtendedListSource.Request = [&](const RIRequest&) {
    ++downloads;
    RIStringResult answer;
    answer.Text = R"({"system":{"version":"1.0"},"files":["xvm.log"]})";
    answer.Empty = false;
    return answer;
  };
  ASSERT_EQ(Scan(c), scFound);
  // The source is ready but the option is off, so the list must not even be requested.
  EXPECT_EQ(downloads, 0);
  EXPECT_FALSE(scan.Mods.ExternalMods.Found);

  settings.DownloadExtendedList = true;
  ASSERT_EQ(Scan(c), scFound);
  EXPECT_EQ(downloads, 1);
  EXPECT_THAT(scan.Mods.ExternalMods.Files.Paths(), ElementsAre(c.ClientPath + "xvm.log"));
  EXPECT_THAT(scan.Mods.LogFiles.Files.Paths(), ElementsAre(c.ClientPath + "xvm.log")) << "two categories may share";
}

TEST_F(ScanDriverTest, AnUnreadableFolderIsKeptWithTheCategoryItLeavesIncomplete) {
  RWOTInfo c = MakeClient(tree);
  tree.File("client/mods/1.26.1.0/a.wotmod");
  tree.File("client/mods/1.26.1.0/locked/b.wotmod");
  tree.File("client/replays/locked/r.wotreplay");
  tree.File("client/replays/r.wotreplay");
  for (const char* locked : {"client/mods/1.26.1.0/locked", "client/replays/locked"})
    std::filesystem::permissions(tree.Path(locked), std::filesystem::perms::none);
  // Permission bits do not hold back root, so the check has to run as an ordinary user to meet a
  // folder it cannot read.
  test::ExpectAsOrdinaryUser(tree.Path(), [&] {
    const bool found = Scan(c) == scFound;
    const TReadErrors mods{{c.ClientPath + "mods/1.26.1.0/locked/", "Permission denied"}};
    const TReadErrors replays{{c.ClientPath + "replays/locked/", "Permission denied"}};
    // Logs and replays come from one walk of the client folder, so a folder locked under replays
    // leaves both incomplete. The one under mods belongs to the mods category alone.
    return found && scan.Mods.ModsFolder.ReadErrors == mods && scan.Mods.ReplayFiles.ReadErrors == replays &&
           scan.Mods.LogFiles.ReadErrors == replays && scan.Mods.ResModsFolder.ReadErrors.empty();
  });
}

TEST_F(ScanDriverTest, AFileNamedByTwoSourcesIsCountedOnce) {
  RWOTInfo c = MakeClient(tree);
  tree.File("client/extra/a.txt", "1234");
  tree.File("client/extra/b.txt", "56");
  settings.DownloadExtendedList = true;
  inputs.ExtendedListSource.URL = "https://lists.invalid/ExtendedList.json";
  inputs.ExtendedListSource.Request = [&](const RIRequest&) {
    RIStringResult answer;
    // a.txt is reached three ways: through "extra", through "extra/" and by its own name.
    answer.Text = R"({"system":{"version":"1.0"},"folders":["extra", "extra/"],"files":["extra/a.txt"]})";
    answer.Empty = false;
    return answer;
  };
  ASSERT_EQ(Scan(c), scFound);
  const RList& external = scan.Mods.ExternalMods;
  EXPECT_THAT(external.Files.Paths(), UnorderedElementsAre(c.ClientPath + "extra/a.txt", c.ClientPath + "extra/b.txt"));
  // 4 + 2, each file once.
  EXPECT_EQ(external.Size, 6);
  // Both spellings of the folder become one entry that ends in a slash.
  EXPECT_THAT(external.Folders.Paths(), ElementsAre(c.ClientPath + "extra/"));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// A client inside a Wine prefix: drive paths in paths.xml go through dosdevices, and a
// line naming a whole drive is recorded but never walked.
TEST(ScanInWinePrefix, DrivePathsAreTranslatedAndDriveRootsAreNeverWalked) {
  // Not a fixture test: it calls ScanClient itself and leaves out the job, which the scan does not
  // require.
  test::TempTree tree;
  RSettingsGlobals settings;
  settings.DownloadExtendedList = false;
  settings.SendStatistics = false;
  tree.Folder("prefix/drive_c/Games");
  tree.File("prefix/system.reg", "WINE REGISTRY Version 2\n");
  tree.File("data/Git/mod_offhangar_legacy/scripts/mod.py", "12345");
  tree.File("data/unrelated.txt");
  tree.Link("../drive_c", "prefix/dosdevices/c:");
  // g: leads to a folder beside the prefix, not inside it.
  tree.Link(tree.Path("data"), "prefix/dosdevices/g:");
  // z: leads to the root of the file system; walking it would read the whole machine.
  tree.Link("/", "prefix/dosdevices/z:");
  test::TempTree clientTree;  // MakeClient lays the client out below its own root
  // Covers a mod folder on a mapped drive, a whole drive with a small letter and a slash, two
  // spellings of the root drive, and a folder on the prefix's own drive.
  RWOTInfo c = test::MakeClient(
      clientTree, PathsXmlText({"<Path>G:\\Git\\mod_offhangar_legacy</Path>", "<Path>g:/</Path>", "<Path>Z:\\</Path>",
                                "<Path>Z:\\.</Path>", "<Path>C:\\Games\\Mod</Path>"}));
  tree.File("prefix/drive_c/Games/Mod/m.py", "1");
  c.WinePrefix = tree.Path("prefix/");
  RScanInputs inputs;
  inputs.HomeFolder = tree.Path("home/");
  inputs.ExtendedListSource = {};

  const RScanOutcome scan = ScanClient(c, ScanOptionsFrom(settings, kEnglish), inputs);
  ASSERT_EQ(scan.Code, scFound);
  const auto& records = scan.Mods.ModifiedPathsXML.Records;
  ASSERT_EQ(records.size(), 5u);
  // A path outside is still translated and recognised as a folder; being outside only keeps its
  // files from being collected.
  EXPECT_EQ(records[0].Path, tree.Path("data/Git/mod_offhangar_legacy"));
  EXPECT_TRUE(records[0].IsFolder);
  // G: and Z: map outside the prefix: their targets are listed as outside the game's
  // world, never walked; C: is the prefix's own drive.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(records[i].Outside) << records[i].Path;
  EXPECT_FALSE(records[4].Outside);
  // The mod on G: has a file as well, but only the one on C: may be listed.
  EXPECT_THAT(scan.Mods.ExternalMods.Files.Paths(), ElementsAre(tree.Path("prefix/drive_c/Games/Mod/m.py")));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// A stop asked of the job from another thread while a slowed scan counts its files ends
// the scan at its next count: it says it was stopped, and no timing is sent for it.
TEST_F(ScanDriverTest, AStopAskedOfTheJobEndsASlowedScanAtItsNextCount) {
  RWOTInfo c = MakeClient(tree);
  // With this file and the replay there is something to count, which the stopping thread waits
  // for.
  tree.File("client/res_mods/1.26.1.0/a.xml");
  tree.File("client/replays/r.wotreplay");
  settings.ConnectToGameServer = false;
  // Atomic, because the scan's thread raises it while the stopping thread reads it.
  std::atomic<int> counts{0};
  // Runs after each count. The 100 ms pause gives the other thread, which looks every millisecond,
  // time to ask for the stop before the scan goes on.
  inputs.AfterCount = [&] {
    ++counts;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  std::thread stopper([&] {
    while (counts == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    job.RequestStop();
  });
  const std::uint16_t code = Scan(c);
  // Joined before any check, so the thread is finished before the locals it uses go away.
  stopper.join();
  EXPECT_EQ(code, scStopped);
  // One count starts the stop; a second is allowed in case the request arrives late.
  EXPECT_LE(counts, 2) << "counted on after the stop";
  EXPECT_THAT(sender.hits, IsEmpty());
}

// A stop asked while the server's lists download reaches the download and ends the scan
// before any walk.
TEST_F(ScanDriverTest, AStopAskedDuringTheDownloadEndsTheScanBeforeItWalks) {
  RWOTInfo c = MakeClient(tree);
  bool stopSeen = false;
  inputs.CheckUpdateServer = [&](const RWOTInfo&, const RLoadEvents& events) {
    job.RequestStop();
    // The function may be unset, so it is tested before the call. It must report the stop at once,
    // as a download would poll it midway.
    stopSeen = events.StopRequested && events.StopRequested();
    RWOTUpdate failed;
    // A download broken off by a stop returns as a failed check; the scan must still report it as
    // stopped, not go on without the lists.
    failed.Error = true;
    return failed;
  };
  int counts = 0;
  inputs.AfterCount = [&] { ++counts; };
  EXPECT_EQ(Scan(c), scStopped);
  EXPECT_TRUE(stopSeen);
  // No file was counted, so no category's walk had begun.
  EXPECT_EQ(counts, 0);
}

}  // namespace
}  // namespace zelvar
