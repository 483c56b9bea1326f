/*
 * Maps paths between Windows and native form inside a Wine prefix, finds the prefix a folder
 * belongs to, and lists the known prefixes in search order. The prefixes are small ones built in a
 * temporary folder, where links in dosdevices stand for the drives. The path tests share one
 * fixture tree, while the tests of the list set up a home folder of their own, since the list
 * depends on the environment and on files below the home.
 */
#include "platform/WinePrefix.h"

#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::WriteFile;
namespace fs = std::filesystem;

class WinePaths : public testing::Test {
 protected:
  // MakePrefix comes first because the links below are put into folders it makes. C: holds names
  // in mixed case, D: leads to a library outside the prefix, and Documents is a link out of
  // drive_c; the tests rely on all three.
  void SetUp() override {
    prefix = dir / "pfx/";
    MakePrefix(dir.Path() / "pfx", {});
    WriteFile(dir.Path() / "pfx/drive_c/Games/World_of_Tanks/WorldOfTanks.exe");
    fs::create_directories(dir.Path() / "pfx/drive_c/Games/Мир Танков/res_mods");
    fs::create_directories(dir.Path() / "library/WoT");
    fs::create_directory_symlink(dir.Path() / "library", dir.Path() / "pfx/dosdevices/d:");
    fs::create_directories(dir.Path() / "home/Documents/My Games");
    fs::create_directory_symlink(dir.Path() / "home/Documents", dir.Path() / "pfx/drive_c/users/steamuser/Documents");
  }
  test::TTempDir dir;
  // Ends with a slash, the form in which WinePrefixHolding returns a prefix, so the two compare as
  // plain strings.
  std::string prefix;
};

TEST_F(WinePaths, WindowsToNative) {
  const std::string c = dir / "pfx/drive_c/";
  struct RCase {
    std::string Windows;
    std::string Native;
  };
  // Existing names are found regardless of case, Cyrillic ones too, and take the spelling on disk;
  // a trailing separator is kept. In the path with three "..", the first one returns to the root
  // of C: and the other two stay there, so the result is still Games/World_of_Tanks on that drive.
  // E: has no link in dosdevices and the last three name no drive path, so they give an empty
  // string.
  const RCase cases[] = {
      {"C:\\Games\\World_of_Tanks\\WorldOfTanks.exe", c + "Games/World_of_Tanks/WorldOfTanks.exe"},
      {"c:/games/world_of_tanks/worldoftanks.EXE", c + "Games/World_of_Tanks/WorldOfTanks.exe"},
      {"C:\\Games\\World_of_Tanks\\", c + "Games/World_of_Tanks/"},
      {"C:\\Games\\World_of_Tanks", c + "Games/World_of_Tanks"},
      {"C:\\GAMES\\мир танков\\RES_MODS\\", c + "Games/Мир Танков/res_mods/"},
      // What does not exist keeps the case as written from there on.
      {"C:\\Games\\New Folder\\Sub\\file.txt", c + "Games/New Folder/Sub/file.txt"},
      {"C:\\Games\\..\\..\\..\\Games\\.\\World_of_Tanks", c + "Games/World_of_Tanks"},
      {"\\\\?\\C:\\Games", c + "Games"},
      {"C:\\", c},
      {"D:\\WoT\\", dir / "library/WoT/"},
      {"Z:" + dir.Path().string() + "/library", dir / "library"},
      {"E:\\unmapped", ""},
      {"Games\\World_of_Tanks", ""},
      {"/already/native", ""},
      {"C", ""},
  };
  for (const RCase& item : cases) EXPECT_EQ(WindowsToNative(prefix, item.Windows), item.Native) << item.Windows;
  EXPECT_EQ(WindowsToNative("", "C:\\Games"), "");
}

TEST_F(WinePaths, NativeToWindowsTakesTheNearestDrive) {
  // Z: covers the whole file system, so files on C: and D: could be written with it as well. The
  // drive whose folder lies closest wins: library/WoT becomes D:\WoT and not a long Z: path.
  const struct {
    std::string Native;
    std::string Windows;
  } cases[] = {
      {dir / "pfx/drive_c/Games/World_of_Tanks/WorldOfTanks.exe", "C:\\Games\\World_of_Tanks\\WorldOfTanks.exe"},
      {dir / "pfx/drive_c/Games/Мир Танков/", "C:\\Games\\Мир Танков\\"},
      {dir / "pfx/drive_c", "C:\\"},
      {dir / "library/WoT/not-yet.txt", "D:\\WoT\\not-yet.txt"},
      {dir / "elsewhere/file", "Z:" + std::string(dir.Path().string() + "/elsewhere/file")},
      // Through the prefix's own drive link: the same folder.
      {dir / "pfx/dosdevices/c:/Games", "C:\\Games"},
      // A folder that Wine links out to the home keeps the form Windows programs see.
      {dir / "pfx/drive_c/users/steamuser/Documents/My Games", "C:\\users\\steamuser\\Documents\\My Games"},
  };
  for (const auto& item : cases) {
    std::string expected = item.Windows;
    // The Z: case is built from the temporary folder's native path, whose slashes have to be
    // turned before comparing.
    for (char& ch : expected)
      if (ch == '/') ch = '\\';
    EXPECT_EQ(NativeToWindows(prefix, item.Native), expected) << item.Native;
  }
  // This removes the link and not what it points to. With Z: gone no drive reaches elsewhere, so
  // there is no Windows form to give.
  fs::remove(dir.Path() / "pfx/dosdevices/z:");
  EXPECT_EQ(NativeToWindows(prefix, dir / "elsewhere/file"), "");
}

TEST_F(WinePaths, PrefixHoldingAFolder) {
  EXPECT_EQ(WinePrefixHolding(dir / "pfx/drive_c/Games/World_of_Tanks/"), prefix);
  EXPECT_EQ(WinePrefixHolding(dir / "pfx/drive_c/Games/World_of_Tanks/WorldOfTanks.exe"), prefix);
  EXPECT_EQ(WinePrefixHolding(dir / "pfx/dosdevices/c:/Games/Мир Танков"), prefix);
  EXPECT_EQ(WinePrefixHolding(dir / "pfx"), prefix);
  // The prefix reaches this folder as D:, but being the target of a drive link does not make a
  // folder part of the prefix.
  EXPECT_EQ(WinePrefixHolding(dir / "library/WoT"), "");
  EXPECT_EQ(WinePrefixHolding(""), "");
  // A folder with drive_c but no registry file is not a prefix.
  fs::create_directories(dir.Path() / "fake/drive_c/Games");
  EXPECT_EQ(WinePrefixHolding(dir / "fake/drive_c/Games"), "");
  // A client reached through a link outside the prefix still belongs to it.
  fs::create_directories(dir.Path() / "pfx/drive_c/Games/World_of_Tanks");
  fs::create_directory_symlink(dir.Path() / "pfx/drive_c/Games/World_of_Tanks", dir.Path() / "wot");
  EXPECT_EQ(WinePrefixHolding(dir / "wot/"), prefix);
}

TEST_F(WinePaths, SteamGameFolderBelongsToItsAppPrefix) {
  const fs::path steamapps = dir.Path() / "SteamLibrary/steamapps";
  fs::create_directories(steamapps / "common/World of Tanks/win64");
  // The manifest joins the two halves: installdir names the folder below common, and appid names
  // the folder below compatdata that holds the prefix.
  WriteFile(steamapps / "appmanifest_1407200.acf",
            "\"AppState\"\n{\n\t\"appid\"\t\t\"1407200\"\n\t\"name\"\t\t\"World of Tanks\"\n"
            "\t\"installdir\"\t\t\"World of Tanks\"\n}\n");
  MakePrefix(steamapps / "compatdata/1407200/pfx", {});
  const std::string pfx = (steamapps / "compatdata/1407200/pfx/").string();
  EXPECT_EQ(WinePrefixHolding((steamapps / "common/World of Tanks/win64").string()), pfx);
  // No manifest names this folder, so it gets no prefix, although one exists in the same library.
  fs::create_directories(steamapps / "common/Other Game");
  EXPECT_EQ(WinePrefixHolding((steamapps / "common/Other Game").string()), "");
}

TEST(WineDrivePath, Recognised) {
  for (const char* yes : {"C:", "C:\\", "c:/games", "Z:\\", "\\\\?\\D:\\x"})
    EXPECT_TRUE(IsWindowsDrivePath(yes)) << yes;
  // "C:games" is relative to the current folder of the drive, and a server share has no drive
  // letter; neither counts as a drive path.
  for (const char* no : {"", "C", "CC:\\", "1:\\", "C:games", "/home/user", "\\\\server\\share", "Games\\WoT"})
    EXPECT_FALSE(IsWindowsDrivePath(no)) << no;
}

TEST(KnownWinePrefixes, InSearchOrderEachOnce) {
  test::TTempDir dir;
  test::TEnvironment env;
  const fs::path home = dir.Path() / "home";
  env.IsolateHome(home);
  // Nothing below points to custom, so it must be absent from the first list and appear only when
  // given as the option.
  MakePrefix(dir.Path() / "custom", {});
  MakePrefix(home / ".wine", {});
  MakePrefix(home / "Games/world-of-tanks", {});
  MakePrefix(home / "Games/another-game", {});
  fs::create_directories(home / "Games/not-a-prefix/drive_c");
  MakePrefix(dir.Path() / "lutris-elsewhere", {});
  // This prefix lies outside the home, so the Lutris file is what leads to it. The value is in
  // single quotes here and bare in the next test; both have to be read.
  WriteFile(home / ".config/lutris/games/world-of-tanks-1700000000.yml",
            "game:\n  exe: drive_c/x.exe\n  prefix: '" + (dir.Path() / "lutris-elsewhere").string() + "'\nwine: {}\n");
  // A Steam library listed in libraryfolders.vdf, World of Tanks' app and a non-Steam shortcut.
  const fs::path steam = home / ".local/share/Steam";
  const fs::path library = dir.Path() / "games disk/SteamLibrary";
  // Entry 0 is the Steam folder itself and entry 1 a library elsewhere, with a space in its path.
  WriteFile(steam / "steamapps/libraryfolders.vdf", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                                        steam.string() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                                        library.string() + "\"\n\t}\n}\n");
  WriteFile(library / "steamapps/appmanifest_1407200.acf",
            "\"AppState\"{\"appid\" \"1407200\" \"name\" \"World of Tanks\"}");
  // This app has both a manifest and a prefix, yet it is not expected in the list because its
  // manifest names another game.
  WriteFile(library / "steamapps/appmanifest_570.acf", "\"AppState\"{\"appid\" \"570\" \"name\" \"Dota 2\"}");
  MakePrefix(library / "steamapps/compatdata/570/pfx", {});
  MakePrefix(library / "steamapps/compatdata/1407200/pfx", {});
  MakePrefix(steam / "steamapps/compatdata/3141592653/pfx", {});
  // WINEPREFIX names ~/.wine a second time, through a trailing separator.
  env.Set("WINEPREFIX", (home / ".wine/").string());

  // Lutris comes after ~/.wine, then the Games folder by name, so another-game precedes
  // world-of-tanks although it was made later. The Steam prefixes close the list, with the game's
  // own app ahead of the shortcut.
  const std::vector<std::string> expected = {
      (home / ".wine/").string(),
      (dir.Path() / "lutris-elsewhere/").string(),
      (home / "Games/another-game/").string(),
      (home / "Games/world-of-tanks/").string(),
      (library / "steamapps/compatdata/1407200/pfx/").string(),
      (steam / "steamapps/compatdata/3141592653/pfx/").string(),
  };
  EXPECT_EQ(KnownWinePrefixes(), expected);

  // The command line's prefix is the only one; a folder that is none gives none.
  SetWinePrefixOption((dir.Path() / "custom").string());
  EXPECT_EQ(KnownWinePrefixes(), std::vector<std::string>{(dir.Path() / "custom/").string()});
  SetWinePrefixOption((dir.Path() / "missing").string());
  EXPECT_TRUE(KnownWinePrefixes().empty());
}

// Lutris keeps its game files in the data folder in newer releases, wherever
// XDG_DATA_HOME puts it, and the Flatpak build below its own sandbox folder.
TEST(KnownWinePrefixes, LutrisGamesUnderACustomDataFolderAndFromTheFlatpakBuild) {
  test::TTempDir dir;
  test::TEnvironment env;
  const fs::path home = dir.Path() / "home";
  env.IsolateHome(home);
  env.Set("XDG_DATA_HOME", (dir.Path() / "data").string());
  // The prefixes are put beside the home and not in it, so each can be found only through its yml
  // file. Each yml is named after its prefix, which shows in a failure which folder was missed.
  const auto game = [&](const fs::path& folder, const std::string& prefix) {
    MakePrefix(dir.Path() / prefix, {});
    WriteFile(folder / ("lutris/games/" + prefix + ".yml"),
              "game:\n  prefix: " + (dir.Path() / prefix).string() + "\nwine: {}\n");
  };
  game(dir.Path() / "data", "custom-data");
  game(home / ".var/app/net.lutris.Lutris/config", "flatpak-config");
  game(home / ".var/app/net.lutris.Lutris/data", "flatpak-data");
  // The default data folder is still searched when XDG_DATA_HOME points elsewhere, but it comes
  // last, after both Flatpak folders.
  game(home / ".local/share", "default-data");
  const std::vector<std::string> expected = {
      (dir.Path() / "custom-data/").string(),
      (dir.Path() / "flatpak-config/").string(),
      (dir.Path() / "flatpak-data/").string(),
      (dir.Path() / "default-data/").string(),
  };
  EXPECT_EQ(KnownWinePrefixes(), expected);
}

}  // namespace
}  // namespace zelvar
