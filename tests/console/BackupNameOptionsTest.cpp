#include "console/BackupNameOptions.h"

#include "cleanup/ArchiveTarget.h"
#include "platform/Paths.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelvar {
namespace {

// Whether a name is a whole path is the system's call: "C:\Backups\mine.zip" is one on
// Windows and a file name (with backslashes in it) on Linux.
TEST(BackupNameOptions, AnAbsoluteNameIsTheArchiveABareNameGoesIntoTheFolder) {
  struct Case {
    const char* folder;
    const char* name;
    const char* archive;
  } cases[] = {
      {"", "", "/docs/Zelvar/backup.zip"},
      {"", "mine.zip", "/docs/Zelvar/mine.zip"},
      {"/elsewhere", "", "/elsewhere/backup.zip"},
      {"/elsewhere/", "mine.zip", "/elsewhere/mine.zip"},
      {"/elsewhere", "/whole/path.zip", "/whole/path.zip"},
#ifdef _WIN32
      {"", "C:/Backups/mine.zip", "C:/Backups/mine.zip"},
      {"/elsewhere", "c:/Backups/mine.zip", "c:/Backups/mine.zip"},
      {"", "//server/share/mine.zip", "//server/share/mine.zip"},
      {"", "\\\\?\\C:\\Backups\\mine.zip", "\\\\?\\C:\\Backups\\mine.zip"},
      {"", "C:mine.zip", "C:/mine.zip"},
      {"D:/Backups", "/mine.zip", "D:/mine.zip"},
      {"D:/Backups", "old/mine.zip", "D:/Backups/old/mine.zip"},
#else
      {"", "C:\\Backups\\mine.zip", "/docs/Zelvar/C:\\Backups\\mine.zip"},
#endif
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArchiveNameFromOptions("/docs/Zelvar/backup.zip", c.folder, c.name), c.archive)
        << c.folder << " | " << c.name;
}

// A whole path to the client's own paths.xml, written as the user of the system writes
// it, reaches the check that refuses it.
TEST(BackupNameOptions, AWholePathToAClientFileIsRefused) {
  test::TempTree tree;
  RWOTInfo client;
  client.ClientPath = tree.Folder("World_of_Tanks");
  const std::string pathsXml = tree.File("World_of_Tanks/paths.xml", "<root/>");
  std::string typed = pathsXml;
#ifdef _WIN32
  std::replace(typed.begin(), typed.end(), '/', '\\');
#endif
  const std::string archive = ArchiveNameFromOptions("/docs/Zelvar/backup.zip", "", PathFromUser(typed));
  const RArchiveTarget target = ChooseArchiveTarget(archive, true, true, client);
  EXPECT_TRUE(target.Path.empty()) << target.Path;
  EXPECT_NE(target.Refusal.find("client's own files"), std::string::npos) << target.Refusal;
  EXPECT_EQ(tree.Read("World_of_Tanks/paths.xml"), "<root/>");
}

}  // namespace
}  // namespace zelvar
