/*
 * Drives the platform's file functions against a real temporary tree and checks their effect by
 * looking at the disk through other functions. WriteFile prepares content, ReadAll and Names tell
 * what is there afterwards, and FactsOfPath and the error code are compared with that. Steps
 * within a test build on one another, so their order matters: later checks count on the files,
 * names and links that earlier ones left.
 */
#include "platform/FileSystem.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelvar {
namespace {

// Sorted, because a folder lists its entries in no fixed order and the tests compare with a
// literal vector. A listing error fails the test but still returns the names gathered.
std::vector<std::string> Names(const std::string& folder) {
  std::error_code error;
  std::vector<std::string> names;
  for (const RDirEntry& entry : ListFolder(folder, error)) names.push_back(entry.Name);
  EXPECT_FALSE(error) << error.message();
  std::sort(names.begin(), names.end());
  return names;
}

bool WriteFile(const std::string& path, std::string_view bytes, TFile::Access access = TFile::Access::Write) {
  std::error_code error;
  TFile file = TFile::Open(path, access, error);
  return file.IsOpen() && file.Write(bytes.data(), bytes.size(), error);
}

// Gives an empty string when the file can't be opened, and the part read so far when a read fails,
// so callers compare with text that is not empty.
std::string ReadAll(const std::string& path) {
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::Read, error);
  std::string text;
  char buffer[7];  // small, so a read in pieces is tested
  while (file.IsOpen()) {
    // No value is a failure, zero the end of the file. "replaced" arrives as 7 bytes, then 1, then
    // 0.
    const auto got = file.Read(buffer, sizeof buffer, error);
    if (!got || *got == 0) break;
    text.append(buffer, *got);
  }
  return text;
}

// "Мир танков/Моды" and a file "Игрок.txt": the names a Russian player has.
const std::string kClient = "\xD0\x9C\xD0\xB8\xD1\x80 \xD1\x82\xD0\xB0\xD0\xBD\xD0\xBA\xD0\xBE\xD0\xB2";
const std::string kMods = "\xD0\x9C\xD0\xBE\xD0\xB4\xD1\x8B";
const std::string kPlayer = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA.txt";

TEST(FileSystem, FoldersAndFilesWithCyrillicNamesRoundTrip) {
  test::TempTree tree;
  const std::string folder = tree.Path(kClient + "/" + kMods + "/");
  std::error_code error;
  ASSERT_TRUE(CreateFolders(folder, error)) << error.message();
  EXPECT_TRUE(CreateFolders(folder, error)) << "an existing folder is no error";
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_EQ(Names(tree.Path(kClient)), std::vector<std::string>{kMods});

  const std::string file = folder + kPlayer;
  ASSERT_TRUE(WriteFile(file, "first"));
  EXPECT_FALSE(WriteFile(file, "second", TFile::Access::WriteNew)) << "WriteNew never replaces";
  EXPECT_EQ(ReadAll(file), "first");
  const RPathFacts facts = FactsOfPath(file);
  EXPECT_EQ(facts.Kind, PathKind::File);
  EXPECT_EQ(facts.Size, 5u);
  // A time in nanoseconds: the same moment in seconds or milliseconds would fall far below this
  // bound.
  EXPECT_GT(facts.ModifiedNs, 1'500'000'000'000'000'000LL);
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  // Two spellings of one file: the second goes up from the folder and back in, so comparing the
  // text would fail.
  EXPECT_TRUE(IsSameEntry(file, folder + "../" + kMods + "/" + kPlayer));

  // Copy, then rename over the original: the bytes move, the name stays one.
  const std::string copy = folder + "copy";
  ASSERT_TRUE(CopyFileTo(file, copy, error)) << error.message();
  EXPECT_EQ(ReadAll(copy), "first");
  ASSERT_TRUE(WriteFile(copy, "replaced"));
  ASSERT_TRUE(RenamePath(copy, file, error)) << error.message();
  EXPECT_EQ(ReadAll(file), "replaced");
  EXPECT_EQ(Names(folder), std::vector<std::string>{kPlayer});

  // A folder with something in it stays; emptied, it goes; gone twice is no error.
  EXPECT_FALSE(RemovePath(folder, error));
  EXPECT_TRUE(error);
  // The file goes first, as the folder is refused while it holds an entry.
  EXPECT_TRUE(RemovePath(file, error)) << error.message();
  EXPECT_TRUE(RemovePath(folder, error)) << error.message();
  EXPECT_TRUE(RemovePath(folder, error));
  // Nothing here resets the error between the calls, so this also proves that success clears what
  // the refusal set.
  EXPECT_FALSE(error);
  EXPECT_EQ(FactsOfPath(folder).Kind, PathKind::Missing);
  // Missing is an answer, not a failure.
  EXPECT_FALSE(FactsOfPath(folder).Error);
}

TEST(FileSystem, OpenFileSeeksResizesAndTellsItsFacts) {
  test::TempTree tree;
  const std::string path = tree.Path("data.bin");
  ASSERT_TRUE(WriteFile(path, "0123456789"));
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::ReadWrite, error);
  ASSERT_TRUE(file.IsOpen()) << error.message();
  // Three back from the end of 10 bytes is 7. Writing "ab" there gives "0123456ab9" and leaves the
  // position at 9; the cut to 9 bytes then drops the old last digit.
  EXPECT_EQ(file.Seek(-3, TFile::From::End, error), 7u);
  ASSERT_TRUE(file.Write("ab", 2, error));
  ASSERT_TRUE(file.SetSize(9, error)) << error.message();
  EXPECT_EQ(file.Seek(0, TFile::From::Current, error), 9u);
  EXPECT_EQ(file.Facts().Size, 9u);
  EXPECT_EQ(file.Facts().Identity, FactsOfPath(path).Identity);
  ASSERT_TRUE(file.Flush(error)) << error.message();
  file.Close();
  EXPECT_EQ(ReadAll(path), "0123456ab");

  // A file missing, or a folder opened as a file: no handle, a reason.
  EXPECT_FALSE(TFile::Open(tree.Path("none"), TFile::Access::Read, error).IsOpen());
  EXPECT_TRUE(error);
  ASSERT_TRUE(CreateFolders(tree.Path("folder"), error));
  EXPECT_FALSE(CopyFileTo(tree.Path("folder"), tree.Path("copy"), error));
}

TEST(FileSystem, PermissionBitsTellAndSetTheOwnersWrite) {
  test::TempTree tree;
  const std::string path = tree.File("ro.txt");
  std::error_code error;
  ASSERT_TRUE(SetPermissionBits(path, 0444, error)) << error.message();
  EXPECT_TRUE(FactsOfPath(path).ReadOnly);
  // 0200 is the owner's write bit: 0444 lacks it, 0644 has it, and ReadOnly must follow.
  EXPECT_EQ(FactsOfPath(path).Mode & 0200, 0u);
  ASSERT_TRUE(SetPermissionBits(path, 0644, error)) << error.message();
  EXPECT_FALSE(FactsOfPath(path).ReadOnly);
}

// A link is itself to every judgement that asks so, and removal takes only the link.
TEST(FileSystem, LinksAreJudgedAndRemovedAsThemselves) {
  test::TempTree tree;
  const std::string target = tree.File("outside/keep.txt", "kept");
  // Creating links may need a right the user lacks, as on Windows; the test is then skipped
  // instead of failed.
  try {
    tree.Link(target, "inside/link.txt");
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no links here: " << e.what();
  }
  const std::string link = tree.Path("inside/link.txt");
  EXPECT_EQ(FactsOfPath(link).Kind, PathKind::Link);
  EXPECT_EQ(FactsOfPath(link, LinkRule::Follow).Kind, PathKind::File);
  EXPECT_TRUE(FileExists(link));
  std::error_code error;
  EXPECT_EQ(LinkTargetOf(link, error), target) << error.message();
  // ReadOwn refuses a path that is itself a link, while Read goes through to the target.
  EXPECT_FALSE(TFile::Open(link, TFile::Access::ReadOwn, error).IsOpen());
  EXPECT_TRUE(TFile::Open(link, TFile::Access::Read, error).IsOpen());
  ASSERT_EQ(Names(tree.Path("inside")), std::vector<std::string>{"link.txt"});
  EXPECT_TRUE(RemovePath(link, error)) << error.message();
  EXPECT_EQ(FactsOfPath(link).Kind, PathKind::Missing);
  EXPECT_EQ(ReadAll(target), "kept");
}

// The system decides what is absolute: a drive path is a name here, a path there.
TEST(FileSystem, AbsolutePathsAreTheSystemsOwn) {
  // On Windows "C:mine.zip" and "C:" depend on the current folder of that drive, so a letter and
  // colon without a separator are not absolute.
  struct Case {
    const char* path;
    bool absolute;
  } cases[] = {
#ifdef _WIN32
      {"C:\\Backups\\mine.zip", true},
      {"c:/Backups/mine.zip", true},
      {"\\\\server\\share\\mine.zip", true},
      {"//server/share/x", true},
      {"\\\\?\\C:\\x", true},
      {"\\\\?\\UNC\\server\\share\\x", true},
      {"C:mine.zip", false},
      {"C:", false},
      {"mine.zip", false},
      {"Backups\\mine.zip", false},
#else
      {"/home/me/mine.zip", true},
      {"C:\\Backups\\mine.zip", false},
      {"\\\\server\\share", false},
      {"mine.zip", false},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;

  const std::string here = CurrentFolder();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(here.back(), '/');
  EXPECT_TRUE(IsAbsolutePath(here));
  // Neither a nor b has to exist: the single dot goes, b and the two dots cancel out, and a/c.zip
  // stays.
  EXPECT_EQ(AbsolutePath("a/./b/../c.zip"), here + "a/c.zip");
  EXPECT_EQ(AbsolutePath(""), here);
  EXPECT_EQ(AbsolutePath("sub/"), here + "sub/");
  EXPECT_EQ(JoinPath("/base", "x"), "/base/x");
  EXPECT_EQ(JoinPath("/base/", "x"), "/base/x");
  // An absolute second part replaces the base.
  EXPECT_EQ(JoinPath("/base/", here + "x"), here + "x");
}

}  // namespace
}  // namespace zelvar
