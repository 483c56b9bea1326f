// --list-mods end to end on the demo client with a real 1.25.1.0 to 1.26.1.0 mods tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "client/PathText.h"
#include "console/ConsoleRun.h"
#include "console/ExitCodes.h"
#include "core/Language.h"
#include "platform/FsPath.h"
#include "tests/console/run/OfflineConsoleRun.h"
#include "tests/support/ModPackages.h"
#include "tests/support/StandInGame.h"

namespace zelvar {
namespace {

using ::testing::HasSubstr;

class ModsConsoleTest : public test::TOfflineConsoleRun {
 protected:
  void SetUp() override {
    // The base goes first, since it prepares the context and client that the next two lines
    // change. The tree's path has to be the demo client's own folder, or the runs would scan a
    // client without these packages.
    TOfflineConsoleRun::SetUp();
    context.Language = kEnglish;
    mods_ = test::MakeUpdatedClient(t, "prefix/drive_c/Games/World_of_Tanks/");
  }
  // Its Client path ends with a slash, so the tests append relative paths to it directly.
  test::RUpdatedClient mods_;
};

TEST_F(ModsConsoleTest, TheReportListsPackagesStaleFoldersAndWarnings) {
  ASSERT_EQ(Console({"--list-mods", "--report=" + t.Path("report.json")}), kExitSuccess);
  const nlohmann::json r = Report();
  const nlohmann::json* zoom = nullptr;
  for (const nlohmann::json& p : r["ModPackages"]) {
    // Every package has to carry all ten keys, also one with nothing to say for some of them, so a
    // reader of the report need not ask whether a key is there.
    for (const char* key :
         {"Id", "Name", "Version", "Description", "File", "Size", "VersionFolder", "Current", "Enabled", "Problem"})
      EXPECT_TRUE(p.contains(key)) << key;
    if (p["Id"] == "ru.zoom" && p["VersionFolder"] == "1.26.1.0") zoom = &p;
  }
  ASSERT_NE(zoom, nullptr);
  // "Зум" as UTF-8 bytes, a name that the file name ru.zoom_1.0.wotmod does not hold.
  EXPECT_EQ((*zoom)["Name"], "\xD0\x97\xD1\x83\xD0\xBC");
  EXPECT_EQ((*zoom)["Version"], "1.0");
  EXPECT_EQ((*zoom)["Current"], true);
  EXPECT_EQ((*zoom)["Enabled"], true);
  EXPECT_EQ((*zoom)["File"], mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod");
  // An ASSERT, because the lines below use the indexes 0 and 1, and indexing a const JSON array
  // past its end is undefined.
  ASSERT_EQ(r["StaleVersionFolders"].size(), 2u);
  EXPECT_EQ(r["StaleVersionFolders"][0]["Folder"], mods_.Client + "mods/1.25.1.0/");
  EXPECT_EQ(r["StaleVersionFolders"][0]["Version"], "1.25.1.0");
  // The two are ru.zoom 0.9 and com.poliroid.battle_results 1.2.0. The entry for mods comes before
  // the one for res_mods, and the indexes here depend on that.
  EXPECT_EQ(r["StaleVersionFolders"][0]["Files"], 2);
  EXPECT_EQ(r["StaleVersionFolders"][1]["Folder"], mods_.Client + "res_mods/1.25.1.0/");
  EXPECT_GE(r["ModWarnings"].size(), 3u);
  EXPECT_EQ(r["ResModsVersion"], "1.26.1.0");
  const nlohmann::json* flash = nullptr;
  for (const nlohmann::json& g : r["ResModsGroups"])
    if (g["Folder"] == "gui/flash/") flash = &g;
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ((*flash)["Files"], 1);
  EXPECT_EQ((*flash)["Size"], 3);
  // The scan's own report is all there too.
  EXPECT_TRUE(r["ModsFolder"]["Found"]);
}

TEST_F(ModsConsoleTest, WithoutAReportTheListingIsPrinted) {
  testing::internal::CaptureStdout();
  // The code is kept and checked only after the captured text is fetched; an ASSERT before that
  // would leave the capture open for the next test.
  const int code = Console({"--list-mods"});
  const std::string text = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, kExitSuccess);
  EXPECT_THAT(text, HasSubstr("mods/1.26.1.0/ (loaded by the game)"));
  EXPECT_THAT(text, HasSubstr("mods/1.25.1.0/ (left from 1.25.1.0): 2 packages"));
  // "[on]" is followed by two spaces and "[off]" by one, so the names line up; the match includes
  // them.
  EXPECT_THAT(text, HasSubstr("[on]  Battle Results 1.3.2 (com.poliroid.battle_results)"));
  EXPECT_THAT(text, HasSubstr("[off] Sixth Sense 1.1"));
  // Only the file name is looked for here, without a version or an id.
  EXPECT_THAT(text, HasSubstr("nometa.wotmod"));
  EXPECT_THAT(text, HasSubstr("Stale version folders:\n  mods/1.25.1.0/: 2 files"));
  // The demo client's own res_mods files beside the tree's two.
  EXPECT_THAT(text, HasSubstr("res_mods/1.26.1.0/ (loaded by the game): 5 files"));
  // The group's one file has 3 bytes, and 3 / 1024 is about 0.003, printed with two decimals as
  // 0.00 Kb.
  EXPECT_THAT(text, HasSubstr("\n  gui/flash/: 1 files, 0.00 Kb\n  scripts/client/gui/mods/: 2 files"));
  EXPECT_THAT(text, HasSubstr("Warnings:"));
}

TEST_F(ModsConsoleTest, DelStaleVersionsTakesOnlyTheStaleFoldersBackedUpAndTheRestoreBringsThemBack) {
  namespace fs = std::filesystem;
  const std::string c = mods_.Client;
  const std::string staleFile = c + "mods/1.25.1.0/ru.zoom_0.9.wotmod",
                    staleLoose = c + "res_mods/1.25.1.0/gui/flash/old.swf";
  // Read before anything runs, to be compared with what the restore brings back at the end.
  const std::string staleBytes = t.Read("prefix/drive_c/Games/World_of_Tanks/mods/1.25.1.0/ru.zoom_0.9.wotmod");
  testing::internal::CaptureStdout();
  // The dry run works on the same tree as the real one below, so the files it lists have to be
  // still there afterwards.
  ASSERT_EQ(Console({"--del-stale-versions", "--dry-run"}), kExitSuccess);
  const std::string plan = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fs::exists(staleFile));
  EXPECT_THAT(plan, HasSubstr("\n  mods/1.25.1.0/: 2 files"));
  EXPECT_THAT(plan, HasSubstr("\n  res_mods/1.25.1.0/: 2 files"));
  // Two files in each of the two stale folders make four; the current version's files add nothing
  // to it.
  EXPECT_THAT(plan, HasSubstr("Total: 4 files"));
  // The tree marks no category: none of them is deleted.
  EXPECT_THAT(plan, ::testing::Not(HasSubstr("[x]")));

  const std::string archive = t.Path("bak/stale.zip");
  ASSERT_EQ(Console({"--del-stale-versions", "--backup-internal-mods", "--backup-path=" + t.Path("bak"),
                     "--backup-file-name=stale.zip"}),
            kExitSuccess);
  EXPECT_FALSE(fs::exists(c + "mods/1.25.1.0"));
  EXPECT_FALSE(fs::exists(c + "res_mods/1.25.1.0"));
  // The configs folders lie beside the version folders and are named after no version, so they are
  // not stale, however old their files are.
  for (const char* kept : {"mods/1.26.1.0/ru.zoom_1.0.wotmod", "res_mods/1.26.1.0/gui/flash/loose.swf",
                           "mods/configs/zoom.json", "res_mods/configs/xvm/xvm.xc"})
    EXPECT_TRUE(fs::exists(c + kept)) << kept;
  // The archive holds the stale folders under their own paths, and none of the current ones.
  const std::string listing = test::RunShellCommand("unzip -Z1 " + test::ShellQuoted(archive)).Output;
  EXPECT_THAT(listing, HasSubstr("mods/1.25.1.0/ru.zoom_0.9.wotmod"));
  EXPECT_THAT(listing, HasSubstr("res_mods/1.25.1.0/gui/flash/old.swf"));
  // The slash belongs to the pattern: it looks for anything below a folder of the current version.
  // --backup-internal-mods therefore archives only what this run deletes.
  EXPECT_THAT(listing, ::testing::Not(HasSubstr("1.26.1.0/")));

  // Without the folders on the disk the restore has to make them again; one file is then compared
  // by its bytes, the other only looked for.
  ASSERT_EQ(Console({"--restore=" + archive}), kExitSuccess);
  EXPECT_EQ(t.Read("prefix/drive_c/Games/World_of_Tanks/mods/1.25.1.0/ru.zoom_0.9.wotmod"), staleBytes);
  EXPECT_TRUE(fs::exists(staleLoose));
}

TEST_F(ModsConsoleTest, DelStaleVersionsWithoutStaleFoldersChangesNothing) {
  namespace fs = std::filesystem;
  // Both stale folders have to go, since either one alone would still give the run something to
  // delete.
  fs::remove_all(mods_.Client + "mods/1.25.1.0");
  fs::remove_all(mods_.Client + "res_mods/1.25.1.0");
  testing::internal::CaptureStdout();
  // Nothing to do is a success with a message, not an error.
  EXPECT_EQ(Console({"--del-stale-versions"}), kExitSuccess);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("No stale version folders."));
  EXPECT_TRUE(fs::exists(mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod"));
}

// The tests take Tree() before an action and compare it after the undoing, so a leftover file
// fails them just as a missing one does.
class ModActionsConsoleTest : public ModsConsoleTest {
 protected:
  // A run that backs up into bak/<name>, the archive's path.
  int Act(std::vector<std::string> args, const std::string& name) {
    // The options go into a copy, the caller's list being passed by value. Each real action in a
    // test needs a name of its own, because an archive that exists is refused without
    // --backup-overwrite.
    args.push_back("--backup-path=" + t.Path("bak"));
    args.push_back("--backup-file-name=" + name);
    return Console(args);
  }
  std::string Archive(const std::string& name) const { return t.Path("bak/" + name); }
  bool There(const std::string& relative) const { return std::filesystem::exists(mods_.Client + relative); }
  std::map<std::string, std::string> Tree() const { return test::ModsTreeOf(mods_.Client); }
};

TEST_F(ModActionsConsoleTest, DisableAndEnableRenameOnePackageAndEachRestoreUndoesIt) {
  const auto before = Tree();
  ASSERT_EQ(Act({"--disable-mod=ru.zoom"}, "off.zip"), kExitSuccess);
  // Turning a package off is a rename in place: the suffix .disabled is added and the file stays
  // in its folder.
  EXPECT_TRUE(There("mods/1.26.1.0/ru.zoom_1.0.wotmod.disabled"));
  EXPECT_FALSE(There("mods/1.26.1.0/ru.zoom_1.0.wotmod"));
  // The stale folder's package of that id is not the game's: it stays as it is.
  EXPECT_TRUE(There("mods/1.25.1.0/ru.zoom_0.9.wotmod"));
  // The archive holds the package alone, and the restore takes the renamed one away.
  const std::string listing = test::RunShellCommand("unzip -Z1 " + test::ShellQuoted(Archive("off.zip"))).Output;
  // The newline ends the entry's name right after .wotmod; without it an entry called
  // ru.zoom_1.0.wotmod.disabled would match as well.
  EXPECT_THAT(listing, HasSubstr("mods/1.26.1.0/ru.zoom_1.0.wotmod\n"));
  EXPECT_THAT(listing, ::testing::Not(HasSubstr("WorldOfTanks.exe")));
  ASSERT_EQ(Console({"--restore=" + Archive("off.zip")}), kExitSuccess);
  // Both halves of the undo are covered: with the package back but the .disabled file left beside
  // it, the trees would differ.
  EXPECT_EQ(Tree(), before);

  // By its file name too, and back on; the restore then takes the enabled one away.
  ASSERT_EQ(Act({"--enable-mod=net.sixth.sense_1.1.wotmod.disabled"}, "on.zip"), kExitSuccess);
  EXPECT_TRUE(There("mods/1.26.1.0/net.sixth.sense_1.1.wotmod"));
  EXPECT_FALSE(There("mods/1.26.1.0/net.sixth.sense_1.1.wotmod.disabled"));
  // The dry run of a restore must leave the enabled file alone; the real one after it has to find
  // it there to take it away.
  ASSERT_EQ(Console({"--restore=" + Archive("on.zip"), "--dry-run"}), kExitSuccess);
  EXPECT_TRUE(There("mods/1.26.1.0/net.sixth.sense_1.1.wotmod"));
  ASSERT_EQ(Console({"--restore=" + Archive("on.zip")}), kExitSuccess);
  EXPECT_EQ(Tree(), before);
}

TEST_F(ModActionsConsoleTest, DryRunsAndUnknownIdsChangeNothing) {
  const auto before = Tree();
  // All five run on the same tree, so one that did change something would also spoil what the next
  // has to plan.
  for (const char* action : {"--disable-mod=ru.zoom", "--enable-mod=net.sixth.sense", "--disable-all-mods",
                             "--carry-over-mods", "--carry-over-mods=1.25.1.0"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Act({action, "--dry-run"}, "dry.zip"), kExitSuccess) << action;
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("To be moved: ")) << action;
  }
  // Captured only to keep the expected error messages out of the test's output; the text is
  // dropped below.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Act({"--disable-mod=no.such.mod"}, "x.zip"), kExitModNotFound);
  EXPECT_EQ(Act({"--carry-over-mods=1.9"}, "x.zip"), kExitModNotFound);
  EXPECT_EQ(Act({"--carry-over-mods=1.26.1.0"}, "x.zip"), kExitModNotFound);
  // One action per run, and none beside a deletion.
  EXPECT_EQ(Act({"--disable-all-mods", "--enable-all-mods"}, "x.zip"), kExitUsage);
  EXPECT_EQ(Act({"--disable-mod=ru.zoom", "--del-internal-mods"}, "x.zip"), kExitUsage);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Tree(), before);
  // Neither a dry run nor a refused one gets as far as making the backup folder.
  EXPECT_FALSE(std::filesystem::exists(t.Path("bak")));
}

TEST_F(ModActionsConsoleTest, SafeModeOnAndOffGivesTheTreeBackByteForByte) {
  const auto before = Tree();
  ASSERT_EQ(Act({"--disable-all-mods"}, "safe.zip"), kExitSuccess);
  // What goes covers a package in the subfolder "old", a garbage.wotmod and a loose res_mods file,
  // not just the packages lying directly in the version folder.
  for (const char* gone :
       {"mods/1.26.1.0/ru.zoom_1.0.wotmod", "mods/1.26.1.0/old/com.poliroid.battle_results_1.3.0.wotmod",
        "mods/1.26.1.0/garbage.wotmod", "res_mods/1.26.1.0/gui/flash/loose.swf"})
    EXPECT_FALSE(There(gone)) << gone;
  // Each file keeps its path below the client inside zelvar-safe-mode, which tells the way back
  // where it belongs.
  EXPECT_TRUE(There("zelvar-safe-mode/mods/1.26.1.0/ru.zoom_1.0.wotmod"));
  EXPECT_TRUE(There("zelvar-safe-mode/res_mods/1.26.1.0/scripts/client/gui/mods/mod_zoom.pyc"));
  testing::internal::CaptureStdout();
  ASSERT_EQ(Console({"--list-mods"}), kExitSuccess);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Safe mode is on: set aside in zelvar-safe-mode/ "));
  // What the player had turned off, the stale folders and the other files stay.
  for (const char* kept : {"mods/1.26.1.0/net.sixth.sense_1.1.wotmod.disabled", "mods/1.26.1.0/readme.txt",
                           "mods/1.25.1.0/ru.zoom_0.9.wotmod", "res_mods/1.25.1.0/gui/flash/old.swf"})
    EXPECT_TRUE(There(kept)) << kept;
  ASSERT_EQ(Act({"--enable-all-mods"}, "unsafe.zip"), kExitSuccess);
  // Equal trees also mean that net.sixth.sense is still .disabled: --enable-all-mods brings back
  // what safe mode set aside and does not turn on what was off before it.
  EXPECT_EQ(Tree(), before);

  // The restore of safe mode's own backup undoes it as well.
  ASSERT_EQ(Act({"--disable-all-mods"}, "safe2.zip"), kExitSuccess);
  // The second way out of safe mode: the archive alone must bring the files back and clear those
  // set aside, without --enable-all-mods.
  ASSERT_EQ(Console({"--restore=" + Archive("safe2.zip")}), kExitSuccess);
  EXPECT_EQ(Tree(), before);
}

TEST_F(ModActionsConsoleTest, CarryOverKeepsTheIdsTheCurrentFolderHoldsUnlessTheNewerIsChosen) {
  // A stale copy newer than the current one, as when the player updated it only there.
  test::MakePackage(t, "prefix/drive_c/Games/World_of_Tanks/mods/1.25.1.0/me.marc.markers_2.1.wotmod",
                    {{"meta.xml", test::MetaXml("me.marc.markers", "2.1", "Markers")}, {"res/gui/m.txt", "21"}});
  // An id that the current folder lacks, in a subfolder: it has to come over and keep "sub/" in
  // its path.
  test::MakePackage(t, "prefix/drive_c/Games/World_of_Tanks/mods/1.25.1.0/sub/net.only.old_1.0.wotmod",
                    {{"meta.xml", test::MetaXml("net.only.old", "1.0", "Only old")}});
  const auto before = Tree();
  testing::internal::CaptureStdout();
  ASSERT_EQ(Act({"--carry-over-mods"}, "carry.zip"), kExitSuccess);
  const std::string text = testing::internal::GetCapturedStdout();
  // Version 0.9 stays behind because the current folder holds ru.zoom 1.0; the listing names it as
  // kept.
  EXPECT_THAT(text, HasSubstr("= kept: " + mods_.Client + "mods/1.25.1.0/ru.zoom_0.9.wotmod"));
  EXPECT_TRUE(There("mods/1.26.1.0/sub/net.only.old_1.0.wotmod"));
  EXPECT_TRUE(There("res_mods/1.26.1.0/configs/xvm/xvm.xc"));
  EXPECT_TRUE(There("res_mods/1.26.1.0/gui/flash/old.swf"));
  EXPECT_FALSE(There("res_mods/1.25.1.0"));  // emptied, it goes
  // Without --carry-over-newer the versions do not count: markers 2.1 stays behind although the
  // current folder has only 2.0, as its id is already there.
  for (const char* kept :
       {"mods/1.25.1.0/ru.zoom_0.9.wotmod", "mods/1.25.1.0/me.marc.markers_2.1.wotmod",
        "mods/1.25.1.0/com.poliroid.battle_results_1.2.0.wotmod", "mods/1.26.1.0/me.marc.markers_2.0.wotmod"})
    EXPECT_TRUE(There(kept)) << kept;
  EXPECT_FALSE(There("mods/1.25.1.0/sub"));

  // The newer one chosen: it comes over and the current one is turned off; the older
  // stale copies still stay.
  ASSERT_EQ(Act({"--carry-over-mods=1.25.1.0", "--carry-over-newer"}, "newer.zip"), kExitSuccess);
  EXPECT_TRUE(There("mods/1.26.1.0/me.marc.markers_2.1.wotmod"));
  // 2.1 is above 2.0, so it comes over, and the current one is renamed, not deleted; two enabled
  // packages of one id would otherwise lie side by side. ru.zoom 0.9 is below 1.0 and stays where
  // it is.
  EXPECT_TRUE(There("mods/1.26.1.0/me.marc.markers_2.0.wotmod.disabled"));
  EXPECT_TRUE(There("mods/1.25.1.0/ru.zoom_0.9.wotmod"));

  // Each backup undoes its own step, the last first.
  ASSERT_EQ(Console({"--restore=" + Archive("newer.zip")}), kExitSuccess);
  ASSERT_EQ(Console({"--restore=" + Archive("carry.zip")}), kExitSuccess);
  EXPECT_EQ(Tree(), before);
}

TEST_F(ModActionsConsoleTest, ACopyingCarryOverLeavesTheStaleFolderAndItsRestoreTakesTheCopiesAway) {
  const auto before = Tree();
  ASSERT_EQ(Act({"--carry-over-mods=1.25.1.0", "--carry-over-copy"}, "copy.zip"), kExitSuccess);
  // Read by content and not just looked for, so an empty file made in its place would fail.
  EXPECT_EQ(t.Read("prefix/drive_c/Games/World_of_Tanks/res_mods/1.26.1.0/configs/xvm/xvm.xc"), "{}");
  EXPECT_TRUE(There("res_mods/1.25.1.0/configs/xvm/xvm.xc"));
  EXPECT_TRUE(There("mods/1.25.1.0/ru.zoom_0.9.wotmod"));
  ASSERT_EQ(Console({"--restore=" + Archive("copy.zip")}), kExitSuccess);
  EXPECT_EQ(Tree(), before);
}

TEST_F(ModActionsConsoleTest, TheReportTellsTheMoves) {
  ASSERT_EQ(Act({"--disable-mod=ru.zoom", "--report=" + t.Path("report.json")}, "r.zip"), kExitSuccess);
  const nlohmann::json action = Report()["ModAction"];
  EXPECT_EQ(action["Action"], "disable-mod");
  // Exactly one move: the package of the same id in the stale folder must not be listed. The
  // ASSERT also guards the index 0 below.
  ASSERT_EQ(action["Moves"].size(), 1u);
  EXPECT_EQ(action["Moves"][0]["To"], mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod.disabled");
  EXPECT_EQ(action["Archive"], Archive("r.zip"));
}

// The game as Wine runs it: its Windows path first on the command line, the demo's prefix.
class GameRunningConsoleTest : public ModsConsoleTest {
 protected:
  std::unique_ptr<test::TStandInGame> StartGame() {
    // The program has to be at its path before a process can be started from it.
    // C:\Games\World_of_Tanks means prefix/drive_c/Games/World_of_Tanks only through the
    // WINEPREFIX entry, which says whose drive C it is.
    test::TStandInGame::CopySleepTo(t.Path("wine/wine64-preloader"));
    return std::make_unique<test::TStandInGame>(t.Path("wine/wine64-preloader"),
                                                "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe",
                                                std::vector<std::string>{"WINEPREFIX=" + Utf8Path(client.Prefix)});
  }
  // One package of the current version stands for the whole folder: deleted with
  // --del-internal-mods, back with the restore.
  bool ModsThere() const { return std::filesystem::exists(mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod"); }
};

TEST_F(GameRunningConsoleTest, NoDeletionNorRestoreWhileTheGameRuns) {
  const std::string archive = t.Path("bak/mods.zip");
  const std::vector<std::string> backupAndDelete = {"--backup-internal-mods", "--del-internal-mods",
                                                    "--backup-path=" + t.Path("bak"), "--backup-file-name=mods.zip"};
  {
    // The game lives as long as this block; after it the same command has to succeed, which shows
    // that the running game was the only hindrance.
    const auto game = StartGame();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Console(backupAndDelete), kExitGameRunning);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("The game is running"));
    EXPECT_TRUE(ModsThere());
    // The refusal comes before the backup and not just before the deletion, so no archive is left
    // for the later run to stumble over.
    EXPECT_FALSE(std::filesystem::exists(archive));
    // A dry run changes nothing and goes on.
    EXPECT_EQ(Console({"--del-internal-mods", "--dry-run"}), kExitSuccess);
    EXPECT_TRUE(ModsThere());
  }
  // This run also writes the archive that both restores below read, so it cannot be left out.
  ASSERT_EQ(Console(backupAndDelete), kExitSuccess);
  ASSERT_FALSE(ModsThere());
  {
    const auto game = StartGame();
    // The mods are gone at this point, so a restore that went ahead would show in the check below.
    EXPECT_EQ(Console({"--restore=" + archive}), kExitGameRunning);
    EXPECT_FALSE(ModsThere());
  }
  EXPECT_EQ(Console({"--restore=" + archive}), kExitSuccess);
  EXPECT_TRUE(ModsThere());
}

TEST_F(GameRunningConsoleTest, NoModsActionWhileTheGameRuns) {
  const auto before = test::ModsTreeOf(mods_.Client);
  const auto game = StartGame();
  testing::internal::CaptureStderr();
  // --enable-all-mods has nothing to bring back here, as safe mode is off, and still gets the code
  // for the running game: that check comes before the look at what there is to do.
  for (const char* action : {"--disable-mod=ru.zoom", "--enable-mod=net.sixth.sense", "--disable-all-mods",
                             "--enable-all-mods", "--carry-over-mods"})
    EXPECT_EQ(Console({action, "--backup-path=" + t.Path("bak")}), kExitGameRunning) << action;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(test::ModsTreeOf(mods_.Client), before);
  // Refused before the backup too, since not even its folder is made.
  EXPECT_FALSE(std::filesystem::exists(t.Path("bak")));
}

}  // namespace
}  // namespace zelvar
