// The window's rules for a client inside a Wine prefix: the remembered path and the
// folders the open items hand to the desktop.
#include "frontend/RememberedClient.h"
#include "frontend/WindowRules.h"

#include "client/WOTInfoReader.h"
#include "settings/Globals.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::MakePrefix;
using test::WriteFile;

// A client inside a Wine prefix, away from the built-in default place, with its mods folder.
class ClientInPrefix : public testing::Test {
 protected:
  void SetUp() override {
    env.IsolateHome(dir.Path() / "home");
    prefix = dir.Path() / "pfx";
    MakePrefix(prefix, test::TRegFile().Text());
    env.Set("WINEPREFIX", prefix.string());
    folder = (prefix / "drive_c/Games/Tanks EU/").string();
    WriteFile(folder + "WorldOfTanks.exe");
    WriteFile(folder + "version.xml", "<version> v.1.26.1.0 #546 </version>");
    fs::create_directories(folder + "mods");
    client = GetWOTInfo(folder);
    ASSERT_TRUE(IsClientLocated(client));
  }

  test::TTempDir dir;
  test::TEnvironment env;
  fs::path prefix;
  std::string folder;
  RWOTInfo client;
  RSettingsGlobals settings;
};

TEST_F(ClientInPrefix, TheRememberedPathIsTheClientFoundNotTheTextItWasFoundBy) {
  EXPECT_EQ(RememberedClientPath(client, folder + "WorldOfTanks.exe"), client.WOTExe);
  EXPECT_EQ(RememberedClientPath(client, folder), client.WOTExe);
  // The user's Windows form stays when it names this client; the built-in default does not.
  EXPECT_EQ(RememberedClientPath(client, "C:\\Games\\Tanks EU\\WorldOfTanks.exe"),
            "C:\\Games\\Tanks EU\\WorldOfTanks.exe");
  EXPECT_EQ(RememberedClientPath(client, RSettingsGlobals{}.GameFileName), client.WOTExe);
  EXPECT_EQ(RememberedClientPath(RWOTInfo{}, folder), "");

  settings.GameFileName = RSettingsGlobals{}.GameFileName;
  settings.SaveSelectedClientPath = false;
  RememberClient(settings, client, folder);
  EXPECT_EQ(settings.GameFileName, RSettingsGlobals{}.GameFileName);
  settings.SaveSelectedClientPath = true;
  RememberClient(settings, RWOTInfo{}, folder);
  EXPECT_EQ(settings.GameFileName, RSettingsGlobals{}.GameFileName);
  RememberClient(settings, client, folder);
  EXPECT_EQ(settings.GameFileName, client.WOTExe);
}

TEST_F(ClientInPrefix, TheOpenItemsUseTheClientsNativeFolders) {
  EXPECT_EQ(GameFolderToOpen(client), folder);
  EXPECT_EQ(ModsFolderToOpen(client), folder + "mods");
  EXPECT_EQ(ResModsFolderToOpen(client), folder);  // no res_mods: the client's folder
  EXPECT_EQ(GameFolderToOpen(RWOTInfo{}), "");

  RWindowFacts facts;
  facts.Client = client;
  const RActionStates located = ActionStates(facts, RSettingsGlobals{});
  EXPECT_TRUE(located.OpenGame && located.OpenMods && located.OpenResMods);
  // A remembered Windows-form path is what the box shows; the record is native all the same.
  facts.Client = GetWOTInfo("C:\\Games\\Tanks EU\\WorldOfTanks.exe");
  EXPECT_TRUE(ActionStates(facts, RSettingsGlobals{}).OpenGame);
  facts.Client = RWOTInfo{};
  const RActionStates none = ActionStates(facts, RSettingsGlobals{});
  EXPECT_FALSE(none.OpenGame || none.OpenMods || none.OpenResMods);
}

}  // namespace
}  // namespace zelvar
