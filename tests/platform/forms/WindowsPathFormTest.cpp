#include "platform/WindowsPathForm.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// The guards compare this form: every way of writing one folder must give one key, and
// no other folder may share it.
TEST(WindowsPathKey, EveryFormOfAFolderGivesOneKey) {
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"C:/Games/WoT", "c:/games/wot"},
      {"c:\\games\\wot\\", "c:/games/wot"},
      {"C:\\Games/WoT//", "c:/games/wot"},
      {"\\\\?\\C:\\Games\\WoT", "c:/games/wot"},
      {"C:/Games/WoT/mods/../", "c:/games/wot"},
      {"C:/Games/./WoT", "c:/games/wot"},
      {"C:", "c:/"},
      {"C:/", "c:/"},
      {"c:\\", "c:/"},
      {"\\\\?\\C:\\", "c:/"},
      {"C:/..", "c:/"},                                                                // never above the drive's root
      {"C:/\xD0\x98\xD0\x93\xD0\xA0\xD0\xAB", "c:/\xD0\xB8\xD0\xB3\xD1\x80\xD1\x8B"},  // "ИГРЫ" folds as Windows does
      {"\\\\?\\UNC\\Server\\Share\\Dir", "//server/share/dir"},
      {"//server/share/dir/..", "//server/share"},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsPathKey(c.path), c.key) << c.path;
  EXPECT_NE(WindowsPathKey("C:/Games/WoT"), WindowsPathKey("D:/Games/WoT"));
  EXPECT_NE(WindowsPathKey("C:/Games/WoT"), WindowsPathKey("C:/Games/WoT2"));
}

TEST(LongPathForm, AbsolutePathsGetThePrefixWithDotsFoldedOthersOnlyBackslashes) {
  struct Case {
    const char* path;
    const char* form;
  } cases[] = {
      {"C:/Games/WoT/mods", "\\\\?\\C:\\Games\\WoT\\mods"},
      {"C:/Games/WoT/../x", "\\\\?\\C:\\Games\\x"},
      {"\\\\?\\C:\\Games", "\\\\?\\C:\\Games"},
      {"//server/share/f.txt", "\\\\?\\UNC\\server\\share\\f.txt"},
      {"mods/x.wotmod", "mods\\x.wotmod"},
      {"C:", "C:"},  // the drive's current folder: the prefix would change its meaning
  };
  for (const Case& c : cases) EXPECT_EQ(LongPathForm(c.path), c.form) << c.path;
  EXPECT_EQ(ProgramPathForm("\\\\?\\C:\\Games\\WoT"), "C:/Games/WoT");
  EXPECT_EQ(ProgramPathForm("\\\\?\\UNC\\server\\share"), "//server/share");
}

TEST(IsWindowsDrivePath, OnlyALetterColonAndASeparatorOrNothing) {
  for (const char* yes : {"C:", "c:/x", "Z:\\", "\\\\?\\C:\\x"}) EXPECT_TRUE(IsWindowsDrivePath(yes)) << yes;
  for (const char* no : {"", "C", "1:/x", "CC:/x", "C:x", "/c:/x", "mods/c:"})
    EXPECT_FALSE(IsWindowsDrivePath(no)) << no;
}

// What the user may type as an absolute Windows path, and what only looks like one.
TEST(WindowsPathForm, AbsoluteIsADriveWithItsRootAShareOrTheLongForm) {
  for (const char* yes : {"C:\\Backups\\mine.zip", "c:/x", "C:\\", "\\\\server\\share\\x", "//server/share",
                          "\\\\?\\C:\\x", "\\\\?\\UNC\\server\\share\\x", "\\\\.\\pipe\\name"})
    EXPECT_TRUE(IsWindowsAbsolutePath(yes)) << yes;
  for (const char* no : {"C:", "C:mine.zip", "\\x", "/x", "mine.zip", "Backups\\mine.zip", "1:/x", "", "///x"})
    EXPECT_FALSE(IsWindowsAbsolutePath(no)) << no;
}

}  // namespace
}  // namespace zelvar
