/*
 * Checks the record GetWOTInfo builds from a path: the client folder it belongs to, the layout,
 * publisher, version and mod folders, and the Wine prefix it runs in. The ClientTree fixture makes
 * client folders from lists of files, and tables of cases run each rule over several of them. The
 * record is filled in a fixed order, so a file that cannot be read leaves the earlier fields set
 * and the later ones empty. A path that leads nowhere is no read error, only a record without a
 * client.
 */
#include "client/WOTInfoReader.h"

#include "core/Language.h"
#include "core/Texts.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::WriteFile;
namespace fs = std::filesystem;

class ClientTree : public testing::Test {
 protected:
  void SetUp() override { env.IsolateHome(dir.Path() / "home"); }
  // A client folder with the given files (relative paths), made below the temp folder.
  std::string Client(const std::string& folder, std::initializer_list<const char*> files) {
    for (const char* file : files) WriteFile(dir.Path() / folder / file);
    // Makes the folder even when the list of files is empty.
    fs::create_directories(dir.Path() / folder);
    // The closing slash lets the tests append file names directly, and it is the form ClientPath
    // is expected in.
    return dir / (folder + "/");
  }
  test::TTempDir dir;
  test::TEnvironment env;
};

TEST_F(ClientTree, AnyPathIntoTheClientResolvesToItsFolder) {
  const std::string root = Client("games/WoT", {"WorldOfTanks.exe", "WoTLauncher.exe", "win64/WorldOfTanks.exe"});
  // The last path names a program that does not exist. Its folder does, and that is enough to find
  // the client.
  for (const std::string given :
       {"games/WoT", "games/WoT/", "games/WoT/win64", "games/WoT/win64/", "games/WoT/WorldOfTanks.exe",
        "games/WoT/WoTLauncher.exe", "games/WoT/win64/WorldOfTanks.exe", "games/WoT/not-there.exe"}) {
    const RWOTInfo info = GetWOTInfo(dir / given);
    EXPECT_EQ(info.ClientPath, root) << given;
    EXPECT_EQ(info.ClientDir, root.substr(0, root.size() - 1)) << given;
    EXPECT_EQ(info.WOTExe, root + "WorldOfTanks.exe") << given;
    EXPECT_EQ(info.GameExe, root + "win64/WorldOfTanks.exe") << given;
    EXPECT_TRUE(info.HasLauncher) << given;
    EXPECT_EQ(info.LauncherExe, root + "WoTLauncher.exe") << given;
    EXPECT_TRUE(IsClientLocated(info)) << given;
    EXPECT_FALSE(info.ReadError) << given;
  }
}

TEST_F(ClientTree, PathsThatLocateNothing) {
  Client("games/WoT", {"WorldOfTanks.exe", "WoTLauncher.exe"});
  for (const std::string given : {"games/WoT/WorldOfTanks.EXE",  // capitals: a folder that is not there
                                  "games/missing/", "games/missing/WorldOfTanks.exe"}) {
    const RWOTInfo info = GetWOTInfo(dir / given);
    EXPECT_EQ(info.ClientPath, "") << given;
    EXPECT_EQ(info.WOTExe, "") << given;
    EXPECT_FALSE(IsClientLocated(info)) << given;
    EXPECT_FALSE(info.ReadError) << given;
  }
  // The launcher does exist beside the program, but a record that located no client must not claim
  // it.
  EXPECT_FALSE(GetWOTInfo(dir / "games/WoT/WorldOfTanks.EXE").HasLauncher);
}

// Only a folder named win32 or win64 (any case) that holds the program is stepped out of;
// "win32" or "win64" inside the name of a folder above the client, or of the prefix, is
// just a name.
TEST_F(ClientTree, OnlyTheBitnessFolderItselfIsSteppedOutOf) {
  struct RCase {
    const char* Client;  // made with WorldOfTanks.exe and win64/WorldOfTanks.exe
    const char* Given;   // relative to the client
  };
  const RCase cases[] = {
      {"win32games/World_of_Tanks", ""},
      {"win32games/World_of_Tanks", "WorldOfTanks.exe"},
      {"win32games/World_of_Tanks", "win64/"},
      {"win32games/World_of_Tanks", "win64/WorldOfTanks.exe"},
      {"D/win64/World_of_Tanks", ""},
      {"Games/wot-win64/drive_c/win32games/WoT", "WorldOfTanks.exe"},
      {"Games/World_of_Tanks_win64", ""},
      {"Games/World_of_Tanks_win64", "win64"},
      {"Games/Upper", "WIN64/WorldOfTanks.exe"},
      {"Games/Upper", "Win32/"},
  };
  for (const RCase& c : cases) {
    const std::string root = Client(c.Client, {"WorldOfTanks.exe", "win64/WorldOfTanks.exe"});
    // On a case-sensitive file system these are empty folders next to win64. The last two rows
    // therefore reach the client through a bitness folder in another letter case that has no
    // program in it.
    fs::create_directories(dir.Path() / c.Client / "WIN64");
    fs::create_directories(dir.Path() / c.Client / "Win32");
    const RWOTInfo info = GetWOTInfo(root + c.Given);
    EXPECT_EQ(info.ClientPath, root) << c.Client << " + " << c.Given;
    EXPECT_TRUE(IsClientLocated(info)) << c.Client << " + " << c.Given;
  }
  // A folder whose name merely holds the text is no bitness folder, so its program is the
  // client's own: "win64x" with WorldOfTanks.exe in it is a client of its own.
  const std::string named = Client("Games/WoT/win64x", {"WorldOfTanks.exe"});
  EXPECT_EQ(GetWOTInfo(named + "WorldOfTanks.exe").ClientPath, named);
}

TEST_F(ClientTree, ThePrefixsOwnNameNeverCountsAsABitnessFolder) {
  // A Lutris prefix named after the game's 64-bit build.
  const fs::path prefix = dir.Path() / "Games/wot-win64";
  // An empty registry is enough here, because the client is given by its path and no entry has to
  // be looked up.
  MakePrefix(prefix, "");
  const std::string root = Client("Games/wot-win64/drive_c/Games/World_of_Tanks", {"WorldOfTanks.exe"});
  for (const std::string given : {"Games/wot-win64/drive_c/Games/World_of_Tanks/",
                                  "Games/wot-win64/drive_c/Games/World_of_Tanks/WorldOfTanks.exe"})
    EXPECT_EQ(GetWOTInfo(dir / given).ClientPath, root) << given;
}

TEST_F(ClientTree, BitnessFolders) {
  struct RCase {
    const char* Folder;
    std::initializer_list<const char*> Files;
    bool Flat;
    const char* GameExe;  // relative to the client; empty: not located
    bool Has32, Has64;
  };
  // The layout is flat only when neither bitness folder exists. With programs in both, the 32-bit
  // one is taken as the game's. In the last row the folders exist but hold no program: the layout
  // is not flat, and the program in the root does not stand in for the missing ones.
  const RCase cases[] = {
      {"flat", {"WorldOfTanks.exe"}, true, "WorldOfTanks.exe", false, false},
      {"both",
       {"WorldOfTanks.exe", "win32/WorldOfTanks.exe", "win64/WorldOfTanks.exe"},
       false,
       "win32/WorldOfTanks.exe",
       true,
       true},
      {"only64", {"WorldOfTanks.exe", "win64/WorldOfTanks.exe"}, false, "win64/WorldOfTanks.exe", false, true},
      {"only32", {"WorldOfTanks.exe", "win32/WorldOfTanks.exe"}, false, "win32/WorldOfTanks.exe", true, false},
      {"empty", {"WorldOfTanks.exe", "win32/readme.txt", "win64/readme.txt"}, false, "", false, false},
  };
  for (const RCase& c : cases) {
    const std::string root = Client(c.Folder, c.Files);
    const RWOTInfo info = GetWOTInfo(root);
    EXPECT_EQ(info.FlatLayout, c.Flat) << c.Folder;
    // The client folder is known in every row, even in the last, where no game program is located.
    EXPECT_EQ(info.ClientPath, root) << c.Folder;
    EXPECT_EQ(info.GameExe, *c.GameExe ? root + c.GameExe : "") << c.Folder;
    EXPECT_EQ(info.WOTExe, *c.GameExe ? root + "WorldOfTanks.exe" : "") << c.Folder;
    // These two name the place where a program would be in any layout that is not flat, whether or
    // not it is there. The Path fields below are set only for a folder that holds its program:
    // "only64" has a Win32Exe but an empty Win32Path.
    EXPECT_EQ(info.Win32Exe, c.Flat ? "" : root + "win32/WorldOfTanks.exe") << c.Folder;
    EXPECT_EQ(info.Win64Exe, c.Flat ? "" : root + "win64/WorldOfTanks.exe") << c.Folder;
    EXPECT_EQ(info.Win32Path, c.Has32 ? root + "win32/" : "") << c.Folder;
    EXPECT_EQ(info.Win64Path, c.Has64 ? root + "win64/" : "") << c.Folder;
  }
}

TEST_F(ClientTree, ARelativePathBecomesAbsolute) {
  const std::string root = Client("rel/Мир танков", {"WorldOfTanks.exe"});
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path() / "rel");
  const RWOTInfo folder = GetWOTInfo("Мир танков");
  const RWOTInfo exe = GetWOTInfo("./Мир танков/WorldOfTanks.exe");
  // The current directory belongs to the whole process, so it is put back before the checks and
  // before the temporary folder is deleted.
  fs::current_path(before);
  EXPECT_EQ(folder.ClientPath, root);
  EXPECT_EQ(exe.ClientPath, root);
}

TEST_F(ClientTree, PublisherFromGameInfo) {
  struct RCase {
    const char* Content;
    bool Wargaming, Lesta;
  };
  // Spaces around the value are ignored, but letter case counts, so "LESTA" is an unknown
  // publisher. An unknown value gives neither publisher and leaves GameInfoXML empty, while an
  // attribute that is missing or not closed gives Wargaming.
  const RCase cases[] = {
      {"<game_info wgc_publisher_id=\"lesta\">", false, true},
      {"<game_info wgc_publisher_id=\" wargaming \">", true, false},
      {"<game_info><id>WOT.RU.PRODUCTION</id>", true, false},  // no attribute: Wargaming's
      {"<game_info wgc_publisher_id=\"LESTA\">", false, false},
      {"<game_info wgc_publisher_id=\"steam\">", false, false},
      {"<game_info wgc_publisher_id=\"lesta", true, false},  // no closing quote
  };
  int n = 0;
  for (const RCase& c : cases) {
    const std::string root = Client("publisher" + std::to_string(n++), {"WorldOfTanks.exe"});
    WriteFile(root + "game_info.xml", c.Content);
    const RWOTInfo info = GetWOTInfo(root);
    EXPECT_EQ(info.IsWargaming, c.Wargaming) << c.Content;
    EXPECT_EQ(info.IsLesta, c.Lesta) << c.Content;
    EXPECT_EQ(info.GameInfoXML, c.Wargaming || c.Lesta ? root + "game_info.xml" : "") << c.Content;
  }
}

TEST_F(ClientTree, FactsOfARealClient) {
  const std::string root = Client("World_of_Tanks_EU", {"WorldOfTanks.exe", "7z.dll", "win64/WorldOfTanks.exe"});
  fs::copy_file(test::RealClientFixture("1.26.1.0_EU/version.xml"), root + "version.xml");
  fs::copy_file(test::RealClientFixture("1.26.1.0_EU/paths.xml"), root + "paths.xml");
  // Replaces the empty program made above. The size expected below is that of the win64 program,
  // the one the game runs, and not that of the root's.
  WriteFile(root + "win64/WorldOfTanks.exe", std::string(1234, 'x'));
  const RWOTInfo info = GetWOTInfo(root);
  EXPECT_EQ(info.Version, "1.26.1.0");
  EXPECT_EQ(info.Build, "546");
  EXPECT_EQ(info.VersionText, "v.1.26.1.0 build 546");
  EXPECT_EQ(info.VersionRaw, " v.1.26.1.0 #546 ");
  EXPECT_EQ(info.ExeSize, 1234);
  EXPECT_EQ(info.ExeVersion, "");  // no version resource in these bytes
  EXPECT_EQ(info.PathsXML, root + "paths.xml");
  EXPECT_EQ(info.VersionXML, root + "version.xml");
  // This file was never made, and neither were python.log, the replays folder or the XVM
  // configuration. Such fields are built from the client folder and say nothing about what exists.
  EXPECT_EQ(info.AppTypeXML, root + "app_type.xml");
  EXPECT_EQ(info.SevenZipDLL, root + "7z.dll");
  EXPECT_EQ(info.PythonLog, root + "python.log");
  EXPECT_EQ(info.ReplaysPath, root + "replays/");
  EXPECT_EQ(info.ResModsDir, root + "res_mods/1.26.1.0");
  EXPECT_EQ(info.ResModsPath, root + "res_mods/1.26.1.0/");
  EXPECT_EQ(info.ModsDir, root + "mods/1.26.1.0");
  EXPECT_EQ(info.ModsPath, root + "mods/1.26.1.0/");
  EXPECT_EQ(info.XVMConfig, root + "res_mods/configs/xvm/xvm.xc");
  EXPECT_EQ(info.XVMConfigSample, root + "res_mods/configs/xvm/xvm.xc.sample");
  EXPECT_FALSE(info.IsCommonTest);
  // The client lies in a plain folder outside any prefix, so there is no AppData to look in.
  EXPECT_EQ(info.PreferencesXML, "");
  EXPECT_EQ(info.WinePrefix, "");
  EXPECT_FALSE(info.ReadError);
}

TEST_F(ClientTree, PathsXmlWithoutMarkersOrEmpty) {
  const std::string old = Client("old", {"WorldOfTanks.exe"});
  fs::copy_file(test::RealClientFixture("0.7.0_RU/paths.xml"), old + "paths.xml");
  const RWOTInfo info = GetWOTInfo(old);
  // The folder read from this old paths.xml already ends in a slash, and the Path field adds its
  // own without looking. That is where the double slash in "res_mods//" comes from.
  EXPECT_EQ(info.ResModsDir, old + "res_mods/");
  EXPECT_EQ(info.ResModsPath, old + "res_mods//");
  EXPECT_EQ(info.ModsDir, old + "mods/");

  const std::string empty = Client("empty", {"WorldOfTanks.exe", "paths.xml"});
  const RWOTInfo none = GetWOTInfo(empty);
  // An empty paths.xml names no folders, and the fields stay empty instead of falling back to the
  // client's root.
  EXPECT_EQ(none.ResModsDir, "");
  EXPECT_EQ(none.ResModsPath, "");
  EXPECT_EQ(none.ModsDir, "");
  EXPECT_EQ(none.ModsPath, "");
}

TEST_F(ClientTree, AnUnreadableFileStopsTheRecordWithReadError) {
  // A version.xml far beyond any real one is not read into memory.
  const std::string big = Client("big-version", {"WorldOfTanks.exe"});
  fs::resize_file(fs::path(big + "WorldOfTanks.exe"), 0);
  WriteFile(big + "version.xml");
  // Growing the file this way gives it 17 MiB without writing any content, so the test stays
  // quick.
  fs::resize_file(fs::path(big + "version.xml"), 17 * 1024 * 1024);
  const RWOTInfo version = GetWOTInfo(big);
  EXPECT_TRUE(version.ReadError);
  EXPECT_EQ(version.ClientPath, big);
  EXPECT_EQ(version.VersionXML, big + "version.xml");
  EXPECT_EQ(version.AppTypeXML, "");  // filled after version.xml
  // The reason is put in words by whoever shows it, in its own language.
  for (const unsigned language : {kRussian, kEnglish})
    EXPECT_EQ(ClientReadError(version, language), TextWith(sClientFileTooLarge, language, {big + "version.xml"}));
  // Guards the loop above, which would also pass if the language were ignored on both sides.
  EXPECT_NE(ClientReadError(version, kRussian), ClientReadError(version, kEnglish));

  // Folders where the files should be are no files, and no error either.
  const std::string folders =
      Client("folders", {"WorldOfTanks.exe", "paths.xml/x", "version.xml/x", "game_info.xml/x"});
  // A path such as "version.xml/x" makes version.xml itself a folder. A folder named game_info.xml
  // does not count as Wargaming's either, unlike a real file without the publisher attribute.
  const RWOTInfo odd = GetWOTInfo(folders);
  EXPECT_FALSE(odd.ReadError);
  EXPECT_EQ(ClientReadError(odd, kEnglish), "");
  EXPECT_EQ(odd.VersionRaw, "");
  EXPECT_EQ(odd.ResModsDir, "");
  EXPECT_FALSE(odd.IsWargaming);

  // An executable whose size does not fit the record's 32 bits.
  const std::string huge = Client("huge-exe", {"WorldOfTanks.exe"});
  // 3 GiB is 3221225472 bytes, above 2147483647, the largest signed 32-bit number, though it would
  // still fit an unsigned one.
  fs::resize_file(fs::path(huge + "WorldOfTanks.exe"), 3ull * 1024 * 1024 * 1024);
  const RWOTInfo exe = GetWOTInfo(huge);
  EXPECT_TRUE(exe.ReadError);
  EXPECT_EQ(exe.GameExe, huge + "WorldOfTanks.exe");
  // The size is taken before paths.xml is looked at, so this field is still empty, while GameExe
  // is already set and can be named in the message.
  EXPECT_EQ(exe.PathsXML, "");
  EXPECT_EQ(ClientReadError(exe, kEnglish), TextWith(sExecutableTooLarge, kEnglish, {huge + "WorldOfTanks.exe"}));
}

// The client inside ~/.wine, reached by its Windows path as the settings remember it.
TEST_F(ClientTree, WindowsPathsGoThroughThePrefix) {
  const fs::path prefix = dir.Path() / "home/.wine";
  MakePrefix(prefix, test::ReadAll(test::FixturePath("wine-8.0/user.reg")));
  const std::string root = (prefix / "drive_c/Games/World_of_Tanks/").string();
  WriteFile(root + "WorldOfTanks.exe");
  // The version file of a common test client is what sets IsCommonTest, and that in turn selects
  // preferences_ct.xml.
  fs::copy_file(test::RealClientFixture("1.22.1.0_CT/version.xml"), root + "version.xml");
  WriteFile(prefix / "drive_c/users/root/AppData/Roaming/Wargaming.net/WorldOfTanks/preferences_ct.xml");

  // Slashes of both kinds and any letter case have to lead to the same folder. ClientPath then
  // carries the names as they are on disk, not as they were typed.
  for (const char* given :
       {"C:\\Games\\World_of_Tanks\\WorldOfTanks.exe", "c:/games/world_of_tanks/", "C:\\GAMES\\World_of_Tanks"}) {
    const RWOTInfo info = GetWOTInfo(given);
    EXPECT_EQ(info.ClientPath, root) << given;
    EXPECT_EQ(info.WinePrefix, prefix.string() + "/") << given;
    EXPECT_TRUE(info.IsCommonTest) << given;
    EXPECT_EQ(info.PreferencesXML,
              (prefix / "drive_c/users/root/AppData/Roaming/Wargaming.net/WorldOfTanks/preferences_ct.xml").string())
        << given;
  }
  // A drive the prefix does not map leads nowhere.
  WriteFile(dir.Path() / "d/World_of_Tanks/WorldOfTanks.exe");
  // The program exists in a folder called d, but no link in the prefix's dosdevices leads to it.
  // That counts as not located and not as a read error.
  EXPECT_EQ(GetWOTInfo("D:\\World_of_Tanks\\WorldOfTanks.exe").ClientPath, "");
  EXPECT_FALSE(GetWOTInfo("D:\\World_of_Tanks\\WorldOfTanks.exe").ReadError);
}

// Steam keeps the game in steamapps/common and its prefix in compatdata/<app id>/pfx.
TEST_F(ClientTree, ASteamClientRunsInItsAppPrefix) {
  const fs::path steamapps = dir.Path() / "SteamLibrary/steamapps";
  const std::string root =
      Client("SteamLibrary/steamapps/common/World of Tanks", {"WorldOfTanks.exe", "win64/WorldOfTanks.exe"});
  // The client lies outside its prefix, so its location alone does not give the prefix away. The
  // manifest makes the link: installdir matches the folder below common, and appid 1407200 names
  // the folder below compatdata.
  WriteFile(steamapps / "appmanifest_1407200.acf",
            "\"AppState\"\n{\n\t\"appid\"\t\t\"1407200\"\n\t\"installdir\"\t\t\"World of Tanks\"\n}\n");
  const fs::path prefix = steamapps / "compatdata/1407200/pfx";
  MakePrefix(prefix, test::TRegFile()
                         .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders")
                         .String("AppData", "C:\\users\\steamuser\\AppData\\Roaming")
                         .Text());
  WriteFile(prefix / "drive_c/users/steamuser/AppData/Roaming/Wargaming.net/WorldOfTanks/preferences.xml");
  // The path given is the win64 program, so the client's root has to be found along with the
  // prefix.
  const RWOTInfo info = GetWOTInfo(root + "win64/WorldOfTanks.exe");
  EXPECT_EQ(info.ClientPath, root);
  EXPECT_EQ(info.WinePrefix, prefix.string() + "/");
  EXPECT_EQ(info.PreferencesXML,
            (prefix / "drive_c/users/steamuser/AppData/Roaming/Wargaming.net/WorldOfTanks/preferences.xml").string());
}

}  // namespace
}  // namespace zelvar
