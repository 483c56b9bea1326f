// The names that Win32's path rewriting gets wrong (trailing dots and spaces, device
// names, over 260 characters, Cyrillic): each must reach its very own file.
#include "platform/FileSystem.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

namespace zelvar {
namespace {

// Makes one read of at most 4096 bytes, enough for these short files. A failed open or read
// returns a marker with the system's message, so the comparison fails and shows why.
std::string ReadAll(const std::string& path) {
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::Read, error);
  std::string text(4096, '\0');
  const auto got = file.IsOpen() ? file.Read(text.data(), text.size(), error) : std::nullopt;
  return got ? text.substr(0, *got) : "<unreadable: " + error.message() + ">";
}

// The tree's own cleanup goes through std::filesystem, which meets these names as devices
// or not at all: they go first, by the road under test.
void RemoveBelow(const std::string& folder) {
  std::error_code error;
  // The folder path must end in a slash, since entry names are joined straight on. A subfolder is
  // emptied before it is removed; an entry listed as a link is removed without being entered.
  for (const RDirEntry& entry : ListFolder(folder, error)) {
    if (entry.Kind == EntryKind::Folder) RemoveBelow(folder + entry.Name + "/");
    EXPECT_TRUE(RemovePath(folder + entry.Name, error)) << entry.Name << ": " << error.message();
  }
}

std::string LongFolder() {
  std::string folder;
  for (int i = 0; i < 9; ++i) folder += "folder_of_22_letters_" + std::to_string(i) + "/";
  return folder;
}

// Each file holds its own name as content, so a name rewritten on the way shows up as a missing
// entry or as another file's text. The same steps run in a short folder and a long one.
TEST(WindowsFileSystem, EveryNameReachesItsOwnFile) {
  test::TempTree tree;
  const std::string names[] = {
      "note",
      "note.",
      "trail ",
      "nul.txt",
      "con",
      "aux.log",
      "COM1",
      "\xD0\x98\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA.txt",  // "Игрок.txt"
  };
  const std::string folders[] = {tree.Path(), tree.Path(LongFolder())};
  // LongFolder gives nine parts of 22 characters and a slash, 207 in all, so the tree's own path
  // must bring at least 44: 44 + 207 + 10 = 261.
  ASSERT_GT(folders[1].size() + 10, 260u);
  for (const std::string& folder : folders) {
    std::error_code error;
    ASSERT_TRUE(CreateFolders(folder, error)) << folder << ": " << error.message();
    for (const std::string& name : names) {
      TFile file = TFile::Open(folder + name, TFile::Access::WriteNew, error);
      ASSERT_TRUE(file.IsOpen()) << name << ": " << error.message();
      ASSERT_TRUE(file.Write(name.data(), name.size(), error));
    }
    std::vector<std::string> listed;
    for (const RDirEntry& entry : ListFolder(folder, error))
      if (entry.Kind == EntryKind::File) listed.push_back(entry.Name);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> wanted(std::begin(names), std::end(names));
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(listed, wanted) << folder;
    for (const std::string& name : names) {
      const RPathFacts facts = FactsOfPath(folder + name);
      EXPECT_EQ(facts.Kind, PathKind::File) << name;
      // Sizes count bytes, not letters: the Cyrillic name is five letters of two bytes plus
      // ".txt", 14 in all.
      EXPECT_EQ(facts.Size, name.size()) << name;
      EXPECT_EQ(ReadAll(folder + name), name);
    }
    // The name with the dot goes; the one without stays, and so on for each pair.
    EXPECT_TRUE(RemovePath(folder + "note.", error)) << error.message();
    EXPECT_EQ(FactsOfPath(folder + "note.").Kind, PathKind::Missing);
    EXPECT_EQ(ReadAll(folder + "note"), "note");
    // Both targets already exist: the rename must replace "trail " and the copy below must
    // overwrite "aux.log", so each ends up holding its source's text.
    ASSERT_TRUE(RenamePath(folder + "nul.txt", folder + "trail ", error)) << error.message();
    EXPECT_EQ(ReadAll(folder + "trail "), "nul.txt");
    std::error_code copyError;
    ASSERT_TRUE(CopyFileTo(folder + "con", folder + "aux.log", copyError)) << copyError.message();
    EXPECT_EQ(ReadAll(folder + "aux.log"), "con");
  }
  RemoveBelow(tree.Path());
}

TEST(WindowsFileSystem, WorkingFolderPathsTakeTheLongForm) {
  test::TempTree tree;
  const std::string cyrillic = tree.Path("\xD0\x97\xD0\xB5\xD0\xBB\xD0\xB2\xD0\xB0\xD1\x80/");  // "Зелвар"
  std::error_code error;
  ASSERT_TRUE(CreateFolders(cyrillic, error)) << error.message();
  const std::string before = CurrentFolder();
  ASSERT_TRUE(SetCurrentDirectoryW(std::filesystem::path(std::u8string(cyrillic.begin(), cyrillic.end())).c_str()));
  EXPECT_EQ(CurrentFolder(), AbsolutePath(cyrillic));
  TFile file = TFile::Open("nul.txt", TFile::Access::WriteNew, error);
  EXPECT_TRUE(file.IsOpen()) << error.message();
  file.Close();
  EXPECT_EQ(FactsOfPath(cyrillic + "nul.txt").Kind, PathKind::File);
  // The ".." cancels "a", and the final dot stays, where Win32 would strip it. A leading
  // backslash, as in the next check, means the root of the working drive.
  EXPECT_EQ(AbsolutePath("a\\..\\b."), cyrillic + "b.");
  EXPECT_EQ(AbsolutePath("\\x"), cyrillic.substr(0, 3) + "x");
  // Windows does not remove a folder while it is a process's working folder, so the earlier one is
  // set again before the tree is emptied.
  SetCurrentDirectoryW(std::filesystem::path(std::u8string(before.begin(), before.end())).c_str());
  RemoveBelow(tree.Path());
}

// Every form a Windows user may type comes out as one absolute path in the program's form.
TEST(WindowsFileSystem, UserPathFormsBecomeOneAbsoluteForm) {
  // Dot parts collapse, the drive letter keeps its case, a closing slash stays and the long-path
  // prefix goes. "C:mine.zip" is taken from the drive's root, not from the working folder on that
  // drive.
  struct Case {
    const char* typed;
    const char* absolute;
  } cases[] = {
      {"C:\\Backups\\mine.zip", "C:/Backups/mine.zip"},
      {"c:/Backups/./old/../mine.zip", "c:/Backups/mine.zip"},
      {"\\\\server\\share\\a\\..\\mine.zip", "//server/share/mine.zip"},
      {"\\\\?\\C:\\Backups\\mine.zip", "C:/Backups/mine.zip"},
      {"\\\\?\\UNC\\server\\share\\mine.zip", "//server/share/mine.zip"},
      {"C:\\Backups\\", "C:/Backups/"},
      {"C:mine.zip", "C:/mine.zip"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbsolutePath(c.typed), c.absolute) << c.typed;
  // A rooted second part keeps only the drive of the first, a relative one is appended with a
  // slash, and a network path replaces the first entirely, its backslashes untouched.
  EXPECT_EQ(JoinPath("D:/Backups/", "\\mine.zip"), "D:/mine.zip");
  EXPECT_EQ(JoinPath("D:/Backups", "old\\mine.zip"), "D:/Backups/old/mine.zip");
  EXPECT_EQ(JoinPath("D:/Backups", "\\\\server\\share\\x"), "\\\\server\\share\\x");
  const std::string here = CurrentFolder();
  EXPECT_EQ(AbsolutePath("\\mine.zip"), here.substr(0, 2) + "/mine.zip") << "the working drive's root";
}

}  // namespace
}  // namespace zelvar
