// The world of a Windows client with the system's own answers: an external folder on C:
// is deleted as any other, the system's places and the drives outside Wine's prefix are
// outside, and their refusal says why.
#include "cleanup/FolderRemoval.h"
#include "client/GameWorld.h"
#include "platform/DirectoryWalker.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace zelvar {
namespace {

// A folder at the root of C:, outside the profiles that hold the temporary folder.
class DriveFolder {
 public:
  DriveFolder() : path_("C:/zelvar-world-" + std::to_string(GetCurrentProcessId()) + "/") {
    for (const char* folder : {"", "Games/", "Games/World_of_Tanks/", "Mods/", "Mods/xvm/"})
      CreateDirectoryW(WidePath(path_ + folder).c_str(), nullptr);
    HANDLE file = CreateFileW(WidePath(path_ + "Mods/xvm/xvm.xc").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
  }
  ~DriveFolder() {
    for (const char* entry : {"Mods/xvm/xvm.xc"}) DeleteFileW(WidePath(path_ + entry).c_str());
    for (const char* folder : {"Mods/xvm/", "Mods/", "Games/World_of_Tanks/", "Games/", ""})
      RemoveDirectoryW(WidePath(path_ + folder).c_str());
  }
  std::string Path(const std::string& relative = "") const { return path_ + relative; }

 private:
  std::string path_;
};

TEST(WindowsWorldOnTheSystem, AnExternalFolderOnCIsReachedAndTheSystemsPlacesAreNot) {
  const DriveFolder drive;
  RWOTInfo client;
  client.ClientPath = drive.Path("Games/World_of_Tanks/");
  const TGameWorld world = GameWorldOf(client);

  const std::optional<RWorldReach> reach = world.ReachOf(drive.Path("Mods/xvm"));
  ASSERT_TRUE(reach.has_value());
  EXPECT_EQ(reach->Root, "c:/");  // from the drive's root: no link on the way is followed
  EXPECT_EQ(reach->Components.size(), 3u);
  EXPECT_TRUE(world.Holds(client.ClientPath + "res_mods/1.26.1.0"));

  struct Case {
    std::string path;
    std::string why;
  };
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  for (const Case& c : {Case{"C:/", "a drive's root"}, Case{Narrow(windows) + "/system32", "the Windows folder"},
                        Case{drive.Path("Games"), "a folder that holds a folder of the game"},
                        Case{"Z:/tmp", "not on a local fixed drive"}}) {
    EXPECT_FALSE(world.Holds(c.path)) << c.path;
    EXPECT_EQ(world.WhyOutside(c.path), c.why) << c.path;
  }
  wchar_t profile[MAX_PATH] = {};
  GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
  EXPECT_EQ(world.WhyOutside(Narrow(profile) + "/Documents"), "the users' profiles");

  RRemovalBounds bounds;
  bounds.World = world;
  bounds.KeepFolders = {client.ClientPath};
  const TRemovalGuard guard(bounds);
  RRemovalLog log;
  TFolderRemover remover(guard, log);
  remover.DeleteFolderTree(drive.Path("Mods/xvm/"), client.ClientPath);
  remover.DeleteFolderTree(Narrow(windows) + "/system32/", client.ClientPath);
  EXPECT_EQ(KindOfPath(drive.Path("Mods/xvm")), PathKind::Missing);
  EXPECT_EQ(log.Removed.size(), 2u);  // the file and its folder
  ASSERT_EQ(log.Refused.size(), 1u);
  EXPECT_EQ(log.Refused[0].Reason, std::string(kReasonOutside) + ": the Windows folder");
}

}  // namespace
}  // namespace zelvar
