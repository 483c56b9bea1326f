// The world rule on Windows, on the path forms a Windows user writes, with the system's
// answers made up: C: and F: are local fixed disks, D: is removable, N: a network drive.
#include "client/WindowsWorld.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TWindowsWorld World() {
  RWindowsWorldFacts facts;
  facts.KindOfDrive = [](const std::string& root) {
    if (root == "c:/" || root == "f:/") return DriveKind::LocalFixed;
    if (root == "d:/") return DriveKind::Removable;
    if (root == "n:/") return DriveKind::Network;
    return DriveKind::Other;
  };
  facts.Places.Windows = "C:\\Windows";
  facts.Places.Profiles = "C:\\Users";
  facts.Places.ProgramFolders = {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\ProgramData"};
  facts.GameFolders = {"C:\\Games\\World_of_Tanks", "C:/Users/Игрок/AppData/Roaming/Wargaming.net/WorldOfTanks"};
  return TWindowsWorld(facts);
}

TEST(WindowsWorld, ReachesLocalFixedDrivesButNeverTheirProtectedPlaces) {
  const TWindowsWorld world = World();
  struct Case {
    const char* path;
    const char* refusal;  // "" when the path is in the world
  };
  for (const Case& c : std::initializer_list<Case>{
           // external mods on a local fixed drive, written every way
           {"C:\\Mods\\xvm", ""},
           {"c:/mods/xvm/", ""},
           {"\\\\?\\C:\\Mods\\xvm", ""},
           {"C:\\Games\\Other\\..\\Mods", ""},
           {"F:\\Игры\\Моды\\res_mods", ""},
           {"C:\\Program Files\\SomeMod", ""},
           {"C:\\ProgramData\\SomeMod\\cache", ""},
           // the game's own folders, wherever they are
           {"C:\\Games\\World_of_Tanks\\mods\\1.26.1.0", ""},
           {"C:\\Users\\Игрок\\AppData\\Roaming\\Wargaming.net\\WorldOfTanks\\xvm", ""},
           // drive roots
           {"C:\\", "a drive's root"},
           {"c:", "a drive's root"},
           {"\\\\?\\F:\\", "a drive's root"},
           {"C:\\Mods\\..", "a drive's root"},
           // the Windows folder and what it holds
           {"C:\\Windows", "the Windows folder"},
           {"c:/WINDOWS/System32/drivers", "the Windows folder"},
           // the shared program folders themselves
           {"C:\\Program Files", "a shared program folder"},
           {"C:\\Program Files (x86)\\", "a shared program folder"},
           {"\\\\?\\C:\\PROGRAMDATA", "a shared program folder"},
           // the users' profiles, but for the game's own folders
           {"C:\\Users", "the users' profiles"},
           {"C:\\Users\\Игрок\\Documents\\mods", "the users' profiles"},
           {"C:\\Users\\Игрок\\AppData\\Roaming\\Wargaming.net", "the users' profiles"},
           // folders above the client
           {"C:\\Games", "a folder that holds a folder of the game"},
           {"C:\\Games\\World_of_Tanks", "a folder of the game"},
           // other drives and places
           {"D:\\Mods", "on a removable drive"},
           {"N:\\Mods", "on a network drive"},
           {"Q:\\Mods", "not on a local fixed drive"},
           {"\\\\server\\share\\mods", "a network place"},
           {"\\\\?\\UNC\\server\\share\\mods", "a network place"},
           {"Mods\\xvm", "not an absolute path"},
           {"C:Mods", "not an absolute path"},
       })
    EXPECT_EQ(world.Refusal(c.path), c.refusal) << c.path;
}

// Without the system's answer about drives nothing outside the game's folders is reached.
TEST(WindowsWorld, WithoutDriveAnswersOnlyTheGamesFoldersAreReached) {
  RWindowsWorldFacts facts;
  facts.GameFolders = {"C:\\Games\\World_of_Tanks"};
  const TWindowsWorld world(facts);
  EXPECT_EQ(world.Refusal("C:\\Games\\World_of_Tanks\\res_mods"), "");
  EXPECT_EQ(world.Refusal("C:\\Mods"), "not on a local fixed drive");
}

}  // namespace
}  // namespace zelvar
