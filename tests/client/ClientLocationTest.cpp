/*
 * Checks how clients and game centers are found through the registry of a Wine prefix: an entry or
 * association gives a Windows path, which counts once it leads to a program on disk. The
 * RegisteredClients fixture lays out a prefix from recorded registry files, and its tests then add
 * or delete programs while the registry text stays as it is. Results are asked both from the
 * single lookups and from GetWOTInfo, which has to agree with them. The tests outside the fixture
 * write small registries of their own, for the order of prefixes and for odd values.
 */
#include "client/ClientLocation.h"

#include "client/WOTInfoReader.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::TRegFile;
using test::WriteFile;
namespace fs = std::filesystem;

// ~/.wine holding the registry files Wine wrote (fixtures/wine-8.0) and the clients that
// its uninstall entries and replay association name.
class RegisteredClients : public testing::Test {
 protected:
  void SetUp() override {
    env.IsolateHome(dir.Path() / "home");
    prefix = dir.Path() / "home/.wine";
    MakePrefix(prefix, test::ReadAll(test::FixturePath("wine-8.0/user.reg")),
               test::ReadAll(test::FixturePath("wine-8.0/system.reg")));
    // The last folder has its program in win64 only. The lookup still answers with
    // WorldOfTanks.exe directly below Replay Client, a file that is not created here.
    for (const char* client : {"Мир танков", "World_of_Tanks_EU", "World_of_Tanks_NA", "World_of_Tanks_RU",
                               "World_of_Tanks_CT", "Replay Client/win64"})
      WriteFile(Games() / client / "WorldOfTanks.exe");
  }
  fs::path Games() const { return prefix / "drive_c/Games"; }
  std::string Client(const std::string& folder) const { return (Games() / folder / "WorldOfTanks.exe").string(); }

  test::TTempDir dir;
  test::TEnvironment env;
  fs::path prefix;
};

TEST_F(RegisteredClients, EntriesInTheirOrderThenTheReplayAssociation) {
  // D: (WOT.ASIA.PRODUCTION) is not mapped at first; ru_is1 is an expandable string;
  // WOT.CT.PRODUCTION is written "c:/games/world_of_tanks_ct".
  const struct {
    // Removals add up from row to row: each row deletes the client that won the row before, so the
    // next one in the order has to take over. The last row leaves no client, and the answer is an
    // empty string.
    const char* RemoveBefore;
    std::string Winner;
  } steps[] = {
      {nullptr, Client("Мир танков")},
      {"Мир танков", Client("World_of_Tanks_EU")},
      {"World_of_Tanks_EU", Client("World_of_Tanks_NA")},
      {"World_of_Tanks_NA", Client("World_of_Tanks_RU")},
      {"World_of_Tanks_RU", Client("World_of_Tanks_CT")},
      // The replay association names the 64-bit executable; the client is its root.
      {"World_of_Tanks_CT", (Games() / "Replay Client/WorldOfTanks.exe").string()},
      {"Replay Client", ""},
  };
  for (const auto& step : steps) {
    if (step.RemoveBefore) fs::remove_all(Games() / step.RemoveBefore);
    const PRegistry registry = PrefixRegistry(prefix.string());
    ASSERT_TRUE(registry);
    EXPECT_EQ(FindRegisteredClient(*registry), step.Winner)
        << "after removing " << (step.RemoveBefore ? step.RemoveBefore : "-");
    // With an empty path GetWOTInfo does the search itself. It must name the same program as the
    // direct lookup, and no prefix when there is no program.
    const RWOTInfo info = GetWOTInfo("");
    EXPECT_EQ(info.WOTExe, step.Winner);
    EXPECT_EQ(info.WinePrefix, step.Winner.empty() ? "" : prefix.string() + "/");
  }
}

TEST_F(RegisteredClients, AMappedDriveBringsItsEntryIn) {
  fs::remove_all(Games() / "Мир танков");
  fs::remove_all(Games() / "World_of_Tanks_EU");
  fs::remove_all(Games() / "World_of_Tanks_NA");
  // The registry is opened before the drive exists, and the same object is asked again afterwards.
  // The drive mapping therefore has to be looked up at each question, not remembered from the
  // opening.
  const PRegistry registry = PrefixRegistry(prefix.string());
  EXPECT_EQ(FindUninstallClient(*registry, "WOT.ASIA.PRODUCTION"), "");
  WriteFile(dir.Path() / "second disk/World_of_Tanks_ASIA/WorldOfTanks.exe");
  // Wine maps a drive letter by a link of that name in dosdevices. Without this link the removals
  // above would leave World_of_Tanks_RU as the winner, as the steps of the previous test show, so
  // the ASIA entry stands ahead of the RU one.
  fs::create_directory_symlink(dir.Path() / "second disk", prefix / "dosdevices/d:");
  const std::string asia = (dir.Path() / "second disk/World_of_Tanks_ASIA/WorldOfTanks.exe").string();
  EXPECT_EQ(FindUninstallClient(*registry, "WOT.ASIA.PRODUCTION"), asia);
  EXPECT_EQ(FindRegisteredClient(*registry), asia);
  // The client lies outside the prefix; it still runs in the one whose registry named it.
  EXPECT_EQ(GetWOTInfo("").WinePrefix, prefix.string() + "/");
}

TEST_F(RegisteredClients, AnEntryWithoutAFileIsPassedOver) {
  EXPECT_EQ(FindUninstallClient("WOT.RU.PRODUCTION"), "");  // no such entry
  // Only the program goes and its folder stays, which shows that an existing install folder is not
  // enough for an entry to count.
  fs::remove(Games() / "World_of_Tanks_EU/WorldOfTanks.exe");
  EXPECT_EQ(FindUninstallClient("WOT.EU.PRODUCTION"), "");
  EXPECT_EQ(FindUninstallClient("WOT.NA.PRODUCTION"), Client("World_of_Tanks_NA"));
  EXPECT_EQ(FindReplayClient(), (Games() / "Replay Client/WorldOfTanks.exe").string());
}

TEST_F(RegisteredClients, GameCenters) {
  EXPECT_EQ(GetWGCPath(), "");
  EXPECT_EQ(GetLGCPath(), "");
  WriteFile(prefix / "drive_c/ProgramData/Wargaming.net/GameCenter/wgc.exe");
  WriteFile(prefix / "drive_c/machine/lgc.exe");
  EXPECT_EQ(GetWGCPath(), (prefix / "drive_c/ProgramData/Wargaming.net/GameCenter/wgc.exe").string());
  // The user's lgc association hides the machine's, whose file alone exists.
  EXPECT_EQ(GetLGCPath(), "");
  WriteFile(prefix / "drive_c/Lesta/GameCenter/lgc.exe");
  EXPECT_EQ(GetLGCPath(), (prefix / "drive_c/Lesta/GameCenter/lgc.exe").string());
  // Both survive a path that leads nowhere.
  const RWOTInfo info = GetWOTInfo((dir.Path() / "nowhere").string());
  EXPECT_EQ(info.WGCExe, GetWGCPath());
  EXPECT_EQ(info.LGCExe, GetLGCPath());
  EXPECT_EQ(info.ClientPath, "");
}

// With two prefixes the Game Center is the one of the client's prefix, even when another
// prefix comes first in the search.
TEST_F(RegisteredClients, TheGameCenterComesFromTheClientsOwnPrefix) {
  const fs::path other = dir.Path() / "other prefix";
  // Both prefixes carry the same registry text, so the entries cannot tell them apart. The other
  // one holds no client files, which makes the search for a client go on to ~/.wine although
  // WINEPREFIX is looked at first.
  MakePrefix(other, test::ReadAll(test::FixturePath("wine-8.0/user.reg")),
             test::ReadAll(test::FixturePath("wine-8.0/system.reg")));
  env.Set("WINEPREFIX", other.string());  // searched before ~/.wine
  for (const fs::path& p : {other, prefix}) {
    WriteFile(p / "drive_c/ProgramData/Wargaming.net/GameCenter/wgc.exe");
    WriteFile(p / "drive_c/Lesta/GameCenter/lgc.exe");
  }
  // The empty path reaches the client by search, the second one by its folder. The prefix has to
  // come out the same both ways, and the game centers with it.
  for (const std::string& path : {std::string(), Games().string() + "/World_of_Tanks_EU"}) {
    const RWOTInfo info = GetWOTInfo(path);
    SCOPED_TRACE(path);
    EXPECT_EQ(info.WinePrefix, prefix.string() + "/");
    EXPECT_EQ(info.WGCExe, (prefix / "drive_c/ProgramData/Wargaming.net/GameCenter/wgc.exe").string());
    EXPECT_EQ(info.LGCExe, (prefix / "drive_c/Lesta/GameCenter/lgc.exe").string());
  }
}

// The last two characters of DisplayIcon are dropped unseen, which suits an icon index:
// "lgc.exe,0" becomes "lgc.exe". A value without an index loses part of its name, so "wgc.exe"
// becomes "wgc.e" and no file matches. Both programs exist on disk, so the empty answer comes from
// the cut alone.
TEST(GameCenterIcon, LosesTwoCharactersEvenWithoutASuffix) {
  test::TTempDir dir;
  test::TEnvironment env;
  env.IsolateHome(dir.Path() / "home");
  const fs::path prefix = dir.Path() / "home/.wine";
  MakePrefix(prefix, TRegFile()
                         .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Wargaming.net Game Center")
                         .String("DisplayIcon", "C:\\WGC\\wgc.exe")
                         .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lesta Game Center")
                         .String("DisplayIcon", "C:\\LGC\\lgc.exe,0")
                         .Text());
  WriteFile(prefix / "drive_c/WGC/wgc.exe");
  WriteFile(prefix / "drive_c/LGC/lgc.exe");
  EXPECT_EQ(GetWGCPath(), "");
  EXPECT_EQ(GetLGCPath(), (prefix / "drive_c/LGC/lgc.exe").string());
}

TEST(RegisteredClientsInPrefixes, TheFirstPrefixThatKnowsAClientWins) {
  test::TTempDir dir;
  test::TEnvironment env;
  env.IsolateHome(dir.Path() / "home");
  auto registering = [](const std::string& entry, const std::string& location) {
    return TRegFile()
        .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry)
        .String("InstallLocation", location)
        .Text();
  };
  MakePrefix(dir.Path() / "home/.wine", registering("WOT.NA.PRODUCTION", "C:\\Games\\NA"));
  MakePrefix(dir.Path() / "home/Games/world-of-tanks", registering("LGC-WOT.RU.PRODUCTION", "C:\\Games\\RU"));
  WriteFile(dir.Path() / "home/.wine/drive_c/Games/NA/WorldOfTanks.exe");
  WriteFile(dir.Path() / "home/Games/world-of-tanks/drive_c/Games/RU/WorldOfTanks.exe");
  // ~/.wine comes before Lutris's prefixes, whatever the entries' order.
  EXPECT_EQ(GetWOTInfo("").WOTExe, (dir.Path() / "home/.wine/drive_c/Games/NA/WorldOfTanks.exe").string());
  // The uninstall entry stays behind in ~/.wine and now leads nowhere. The search must move on to
  // the next prefix instead of ending at the first one that has an entry, and WinePrefix must
  // follow the client found.
  fs::remove_all(dir.Path() / "home/.wine/drive_c/Games/NA");
  const RWOTInfo lutris = GetWOTInfo("");
  EXPECT_EQ(lutris.WOTExe, (dir.Path() / "home/Games/world-of-tanks/drive_c/Games/RU/WorldOfTanks.exe").string());
  EXPECT_EQ(lutris.WinePrefix, (dir.Path() / "home/Games/world-of-tanks/").string());
}

// An installer's location below a folder whose name holds "win32" is the client itself;
// one that names the client's win64 folder leads back to the client.
TEST(RegisteredClientsInPrefixes, OnlyTheBitnessFolderItselfLeadsBack) {
  test::TTempDir dir;
  test::TEnvironment env;
  env.IsolateHome(dir.Path() / "home");
  const fs::path prefix = dir.Path() / "home/.wine";
  // The first location is used as it stands, the second is stepped out of once, from Win64 to its
  // parent. The folder win32games has to stay in the path both times, so both rounds expect the
  // same program.
  for (const char* location : {"C:\\win32games\\World_of_Tanks", "C:\\win32games\\World_of_Tanks\\Win64\\"}) {
    MakePrefix(prefix, TRegFile()
                           .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WOT.EU.PRODUCTION")
                           .String("InstallLocation", location)
                           .Text());
    WriteFile(prefix / "drive_c/win32games/World_of_Tanks/WorldOfTanks.exe");
    WriteFile(prefix / "drive_c/win32games/World_of_Tanks/Win64/WorldOfTanks.exe");
    EXPECT_EQ(GetWOTInfo("").WOTExe, (prefix / "drive_c/win32games/World_of_Tanks/WorldOfTanks.exe").string())
        << location;
    // Each round starts without the registry and the files of the one before.
    fs::remove_all(prefix);
  }
}

}  // namespace
}  // namespace zelvar
