// The running game found through /proc: by its program file, and as Wine shows it (its
// Windows path as the first argument, mapped through the process's prefix).
#include "client/GameRunning.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/StandInGame.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

RWOTInfo ClientAt(const std::string& folder) {
  RWOTInfo client;
  client.ClientPath = folder;
  client.WOTExe = folder + "WorldOfTanks.exe";
  client.Win64Exe = folder + "win64/WorldOfTanks.exe";
  client.LauncherExe = folder + "WoTLauncher.exe";
  return client;
}

TEST(GameRunning, TheGameIsFoundByItsProgramFileAndGoneWhenItEnds) {
  test::TempTree t;
  const RWOTInfo client = ClientAt(t.Path("client/"));
  test::TStandInGame::CopySleepTo(client.WOTExe);
  test::TStandInGame::CopySleepTo(client.Win64Exe);
  t.File("client/WoTLauncher.exe", "launcher");
  EXPECT_TRUE(RunningGameOf(client).Program.empty());

  test::TStandInGame game(client.Win64Exe, client.Win64Exe);
  const RRunningGame found = RunningGameOf(client);
  EXPECT_EQ(found.Program, client.Win64Exe);
  EXPECT_EQ(found.Pid, game.Pid());
  game.End();
  EXPECT_TRUE(RunningGameOf(client).Program.empty());
}

TEST(GameRunning, AnotherClientsGameDoesNotCount) {
  test::TempTree t;
  const RWOTInfo mine = ClientAt(t.Path("mine/")), other = ClientAt(t.Path("other/"));
  test::TStandInGame::CopySleepTo(mine.WOTExe);
  test::TStandInGame::CopySleepTo(other.WOTExe);
  test::TStandInGame game(other.WOTExe, other.WOTExe);
  EXPECT_TRUE(RunningGameOf(mine).Program.empty());
  EXPECT_EQ(RunningGameOf(other).Program, other.WOTExe);
}

TEST(GameRunning, AWineProcessIsFoundThroughItsPrefix) {
  test::TempTree t;
  t.Folder("prefix/dosdevices");
  t.Link("../drive_c", "prefix/dosdevices/c:");
  const RWOTInfo client = ClientAt(t.Path("prefix/drive_c/Games/World_of_Tanks/"));
  test::TStandInGame::CopySleepTo(client.WOTExe);
  // The program file /proc names is Wine's own; the game is known by its Windows path.
  test::TStandInGame::CopySleepTo(t.Path("wine/wine64-preloader"));
  test::TStandInGame game(t.Path("wine/wine64-preloader"), "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe",
                          {"WINEPREFIX=" + t.Path("prefix")});
  EXPECT_EQ(RunningGameOf(client).Program, client.WOTExe);
  // The same path in another prefix is another client.
  test::TStandInGame elsewhere(t.Path("wine/wine64-preloader"), "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe",
                               {"WINEPREFIX=" + t.Path("nowhere")});
  game.End();
  EXPECT_TRUE(RunningGameOf(client).Program.empty());
}

}  // namespace
}  // namespace zelvar
