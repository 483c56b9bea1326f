// --list-mods end to end on the demo client with a real 1.25.1.0 to 1.26.1.0 mods tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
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
    TOfflineConsoleRun::SetUp();
    LanguageIndex = 1;
    mods_ = test::MakeUpdatedClient(t, "prefix/drive_c/Games/World_of_Tanks/");
  }
  test::RUpdatedClient mods_;
};

TEST_F(ModsConsoleTest, TheReportListsPackagesStaleFoldersAndWarnings) {
  ASSERT_EQ(Console({"--list-mods", "--report=" + t.Path("report.json")}), kExitSuccess);
  const nlohmann::json r = Report();
  const nlohmann::json* zoom = nullptr;
  for (const nlohmann::json& p : r["ModPackages"]) {
    for (const char* key :
         {"Id", "Name", "Version", "Description", "File", "Size", "VersionFolder", "Current", "Enabled", "Problem"})
      EXPECT_TRUE(p.contains(key)) << key;
    if (p["Id"] == "ru.zoom" && p["VersionFolder"] == "1.26.1.0") zoom = &p;
  }
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ((*zoom)["Name"], "\xD0\x97\xD1\x83\xD0\xBC");
  EXPECT_EQ((*zoom)["Version"], "1.0");
  EXPECT_EQ((*zoom)["Current"], true);
  EXPECT_EQ((*zoom)["Enabled"], true);
  EXPECT_EQ((*zoom)["File"], mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod");
  ASSERT_EQ(r["StaleVersionFolders"].size(), 2u);
  EXPECT_EQ(r["StaleVersionFolders"][0]["Folder"], mods_.Client + "mods/1.25.1.0/");
  EXPECT_EQ(r["StaleVersionFolders"][0]["Version"], "1.25.1.0");
  EXPECT_EQ(r["StaleVersionFolders"][0]["Files"], 2);
  EXPECT_EQ(r["StaleVersionFolders"][1]["Folder"], mods_.Client + "res_mods/1.25.1.0/");
  EXPECT_GE(r["ModWarnings"].size(), 3u);
  // The scan's own report is all there too.
  EXPECT_TRUE(r["ModsFolder"]["Found"]);
}

TEST_F(ModsConsoleTest, WithoutAReportTheListingIsPrinted) {
  testing::internal::CaptureStdout();
  const int code = Console({"--list-mods"});
  const std::string text = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, kExitSuccess);
  EXPECT_THAT(text, HasSubstr("mods/1.26.1.0/ (loaded by the game)"));
  EXPECT_THAT(text, HasSubstr("mods/1.25.1.0/ (left from 1.25.1.0): 2 packages"));
  EXPECT_THAT(text, HasSubstr("[on]  Battle Results 1.3.2 (com.poliroid.battle_results)"));
  EXPECT_THAT(text, HasSubstr("[off] Sixth Sense 1.1"));
  EXPECT_THAT(text, HasSubstr("nometa.wotmod"));
  EXPECT_THAT(text, HasSubstr("Stale version folders:\n  mods/1.25.1.0/: 2 files"));
  EXPECT_THAT(text, HasSubstr("Warnings:"));
}

TEST_F(ModsConsoleTest, DelStaleVersionsTakesOnlyTheStaleFoldersBackedUpAndTheRestoreBringsThemBack) {
  namespace fs = std::filesystem;
  const std::string c = mods_.Client;
  const std::string staleFile = c + "mods/1.25.1.0/ru.zoom_0.9.wotmod",
                    staleLoose = c + "res_mods/1.25.1.0/gui/flash/old.swf";
  const std::string staleBytes = t.Read("prefix/drive_c/Games/World_of_Tanks/mods/1.25.1.0/ru.zoom_0.9.wotmod");
  testing::internal::CaptureStdout();
  ASSERT_EQ(Console({"--del-stale-versions", "--dry-run"}), kExitSuccess);
  const std::string plan = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fs::exists(staleFile));
  EXPECT_THAT(plan, HasSubstr("Stale version folders to delete:\n  " + c + "mods/1.25.1.0/: 2 files"));
  EXPECT_THAT(plan, HasSubstr("Total: 4 files"));
  // The tree marks no category: none of them is deleted.
  EXPECT_THAT(plan, ::testing::Not(HasSubstr("[x]")));

  const std::string archive = t.Path("bak/stale.zip");
  ASSERT_EQ(Console({"--del-stale-versions", "--backup-internal-mods", "--backup-path=" + t.Path("bak"),
                     "--backup-file-name=stale.zip"}),
            kExitSuccess);
  EXPECT_FALSE(fs::exists(c + "mods/1.25.1.0"));
  EXPECT_FALSE(fs::exists(c + "res_mods/1.25.1.0"));
  for (const char* kept : {"mods/1.26.1.0/ru.zoom_1.0.wotmod", "res_mods/1.26.1.0/gui/flash/loose.swf",
                           "mods/configs/zoom.json", "res_mods/configs/xvm/xvm.xc"})
    EXPECT_TRUE(fs::exists(c + kept)) << kept;
  // The archive holds the stale folders under their own paths, and none of the current ones.
  const std::string listing = test::RunShellCommand("unzip -Z1 " + test::ShellQuoted(archive)).Output;
  EXPECT_THAT(listing, HasSubstr("mods/1.25.1.0/ru.zoom_0.9.wotmod"));
  EXPECT_THAT(listing, HasSubstr("res_mods/1.25.1.0/gui/flash/old.swf"));
  EXPECT_THAT(listing, ::testing::Not(HasSubstr("1.26.1.0/")));

  ASSERT_EQ(Console({"--restore=" + archive}), kExitSuccess);
  EXPECT_EQ(t.Read("prefix/drive_c/Games/World_of_Tanks/mods/1.25.1.0/ru.zoom_0.9.wotmod"), staleBytes);
  EXPECT_TRUE(fs::exists(staleLoose));
}

TEST_F(ModsConsoleTest, DelStaleVersionsWithoutStaleFoldersChangesNothing) {
  namespace fs = std::filesystem;
  fs::remove_all(mods_.Client + "mods/1.25.1.0");
  fs::remove_all(mods_.Client + "res_mods/1.25.1.0");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Console({"--del-stale-versions"}), kExitSuccess);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("No stale version folders."));
  EXPECT_TRUE(fs::exists(mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod"));
}

// The game as Wine runs it: its Windows path first on the command line, the demo's prefix.
class GameRunningConsoleTest : public ModsConsoleTest {
 protected:
  std::unique_ptr<test::TStandInGame> StartGame() {
    test::TStandInGame::CopySleepTo(t.Path("wine/wine64-preloader"));
    return std::make_unique<test::TStandInGame>(t.Path("wine/wine64-preloader"),
                                                "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe",
                                                std::vector<std::string>{"WINEPREFIX=" + Utf8Path(client.Prefix)});
  }
  bool ModsThere() const { return std::filesystem::exists(mods_.Client + "mods/1.26.1.0/ru.zoom_1.0.wotmod"); }
};

TEST_F(GameRunningConsoleTest, NoDeletionNorRestoreWhileTheGameRuns) {
  const std::string archive = t.Path("bak/mods.zip");
  const std::vector<std::string> backupAndDelete = {"--backup-internal-mods", "--del-internal-mods",
                                                    "--backup-path=" + t.Path("bak"), "--backup-file-name=mods.zip"};
  {
    const auto game = StartGame();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Console(backupAndDelete), kExitGameRunning);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("The game is running"));
    EXPECT_TRUE(ModsThere());
    EXPECT_FALSE(std::filesystem::exists(archive));
    // A dry run changes nothing and goes on.
    EXPECT_EQ(Console({"--del-internal-mods", "--dry-run"}), kExitSuccess);
    EXPECT_TRUE(ModsThere());
  }
  ASSERT_EQ(Console(backupAndDelete), kExitSuccess);
  ASSERT_FALSE(ModsThere());
  {
    const auto game = StartGame();
    EXPECT_EQ(Console({"--restore=" + archive}), kExitGameRunning);
    EXPECT_FALSE(ModsThere());
  }
  EXPECT_EQ(Console({"--restore=" + archive}), kExitSuccess);
  EXPECT_TRUE(ModsThere());
}

}  // namespace
}  // namespace zelvar
