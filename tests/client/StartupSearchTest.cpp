/*
 * Checks which client SearchClientAtStartup settles on, given the settings and whether they were
 * read from a file. The remembered path and the registry compete, and the outcome has three parts:
 * the path to show, the record filled in for the caller, and whether the client can be scanned.
 * Both clients of the fixture are complete, so the settings alone decide between them.
 */
#include "client/StartupSearch.h"

#include "client/WOTInfoReader.h"
#include "settings/Globals.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::TRegFile;
using test::WriteFile;
namespace fs = std::filesystem;

// ~/.wine holds two clients: one where the remembered default path points
// (C:\Games\World_of_Tanks) and one that an uninstall entry names.
class StartupSearch : public testing::Test {
 protected:
  void SetUp() override {
    env.IsolateHome(dir.Path() / "home");
    const fs::path prefix = dir.Path() / "home/.wine";
    MakePrefix(prefix, TRegFile()
                           .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WOT.EU.PRODUCTION")
                           .String("InstallLocation", "C:\\Games\\EU")
                           .Text());
    remembered = (prefix / "drive_c/Games/World_of_Tanks/").string();
    registered = (prefix / "drive_c/Games/EU/").string();
    for (const std::string& client : {remembered, registered}) {
      WriteFile(client + "WorldOfTanks.exe");
      WriteFile(client + "version.xml", "<version> v.1.26.1.0 #546 </version>");
    }
  }
  test::TTempDir dir;
  RSettingsGlobals settings;
  RWOTInfo client;
  test::TEnvironment env;
  std::string remembered, registered;
};

TEST_F(StartupSearch, FollowsTheSettings) {
  const std::string defaultPath = RSettingsGlobals{}.GameFileName;
  struct RCase {
    const char* What;
    bool FromFile, Remember, Registry;
    std::string GameFile;
    std::string Shown;
    std::string Client;  // empty: none located
  };
  // A remembered path that was read from the file is shown just as it was written, in Windows
  // form. A client found by searching is shown by its path on this system, even when it is the
  // remembered one, as with the registry search off. When none is found, the text from the
  // settings stays.
  const RCase cases[] = {
      {"remembered path from the settings file", true, true, true, defaultPath, defaultPath, remembered},
      {"remembered client gone: the search", true, true, true, "C:\\Nowhere\\WorldOfTanks.exe",
       registered + "WorldOfTanks.exe", registered},
      {"registry before the remembered path", false, true, true, defaultPath, registered + "WorldOfTanks.exe",
       registered},
      {"settings not from the file", true, false, true, defaultPath, registered + "WorldOfTanks.exe", registered},
      {"registry search off", false, true, false, defaultPath, remembered + "WorldOfTanks.exe", remembered},
      {"nothing found", false, true, false, "C:\\Nowhere\\WorldOfTanks.exe", "C:\\Nowhere\\WorldOfTanks.exe", ""},
  };
  for (const RCase& c : cases) {
    settings.SaveSelectedClientPath = c.Remember;
    settings.SearchInRegistry = c.Registry;
    settings.GameFileName = c.GameFile;
    // One record is reused for all the rows, so a leftover value must not survive a search. The
    // last row needs this most: it has to read as not located.
    client.WOTExe = "stale";
    const RStartupSearch result = SearchClientAtStartup(settings, c.FromFile, client);
    EXPECT_EQ(result.ShownPath, c.Shown) << c.What;
    EXPECT_EQ(client.ClientPath, c.Client) << c.What;
    EXPECT_EQ(IsClientLocated(client), !c.Client.empty()) << c.What;
    EXPECT_EQ(result.ReadyToScan, !c.Client.empty()) << c.What;
  }
}

TEST_F(StartupSearch, LocatedWithoutVersionXmlIsNotReadyToScan) {
  // The registry entry still leads to a program, so the client is located and shown. Being ready
  // to scan asks for version.xml as well.
  fs::remove(registered + "version.xml");
  const RStartupSearch result = SearchClientAtStartup(settings, false, client);
  EXPECT_EQ(client.ClientPath, registered);
  EXPECT_EQ(result.ShownPath, registered + "WorldOfTanks.exe");
  EXPECT_FALSE(result.ReadyToScan);
}

}  // namespace
}  // namespace zelvar
