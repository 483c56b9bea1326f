// Archive paths of external mod files and the small path helpers.
#include "cleanup/BackupPaths.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(BackupPathsTest, ExternalFilesByTheirPlace) {
  const std::string client = "/pfx/drive_c/Games/World_of_Tanks/";
  const struct {
    std::string File;
    std::string WindowsForm;
    std::string Expected;
  } cases[] = {
      // inside the client folder
      {client + "res_mods/x.swf", "", "WorldOfTanks/res_mods/x.swf"},
      // on drive D of the prefix
      {"/mnt/data/Mods/x/a.swf", "D:\\Mods\\x\\a.swf", "Disk D/Mods/x/a.swf"},
      // on the client's drive C, outside the client folder: its full path after the drive
      {"/pfx/drive_c/Mods/b.swf", "C:\\Mods\\b.swf", "Disk C/Mods/b.swf"},
      // the comparison with the client folder is exact: other letter case is outside
      {"/pfx/drive_c/games/world_of_tanks/x.swf", "C:\\games\\world_of_tanks\\x.swf",
       "Disk C/games/world_of_tanks/x.swf"},
      // the client folder itself is not a file inside it
      {"/pfx/drive_c/Games/World_of_Tanks", "C:\\Games\\World_of_Tanks", "Disk C/Games/World_of_Tanks"},
      // forward slashes in the Windows form
      {"/mnt/e/m.swf", "e:/m.swf", "Disk e/m.swf"},
      // on Windows a native path is a drive path: no colon in the entry name
      {"C:/Games/WoT_ExternalMods/readme.txt", "", "Disk C/Games/WoT_ExternalMods/readme.txt"},
      // no drive of the prefix reaches the file: stored as Wine's root drive Z would show it
      {"/home/player/mods/c.swf", "", "Disk Z/home/player/mods/c.swf"},
      {"/home/player/mods/c.swf", "not a drive path", "Disk Z/home/player/mods/c.swf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExternalArchivePath(c.File, client, c.WindowsForm), c.Expected) << c.File;
}

TEST(BackupPathsTest, Helpers) {
  EXPECT_EQ(ChangeExtension("/a/b/WoTLauncher.exe", ".cfg"), "/a/b/WoTLauncher.cfg");
  EXPECT_EQ(ChangeExtension("/a.b/launcher", ".cfg"), "/a.b/launcher.cfg");
  EXPECT_EQ(PathBelow("/c/logs/x.log", "/c/"), "logs/x.log");
  EXPECT_EQ(PathBelow("/c/", "/c/"), "");
  EXPECT_EQ(PathBelow("/other/x.log", "/c/"), "");
}

}  // namespace
}  // namespace zelvar
