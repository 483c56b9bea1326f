/*
 * Exercises what the program settles before a run and undoes after it. PrepareSevenZipDll returns
 * a choice of path, extracted flag and refusal text, and the same choice is later handed to
 * Shutdown, which uses it to decide what may be deleted. A time in seconds becomes a stamp, the
 * stamp becomes part of a backup name, and WantedBackupFile renews that name for a later moment.
 * The last case calls StartUp with the session's real folders, clock and time zone, so it compares
 * against values worked out the same way.
 */
#include "app/Startup.h"
#include "core/FolderPath.h"
#include "core/Language.h"
#include "core/Sha256.h"
#include "platform/LocalTime.h"
#include "platform/ShellFolders.h"
#include "settings/BackupName.h"
#include "settings/Globals.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

class SevenZipCopy : public ::testing::Test {
 protected:
  // The program's folder starts empty; a case that wants a library beside the program puts it
  // there itself.
  void SetUp() override { fs::create_directories(root / "bin"); }
  static void Touch(const fs::path& p) { std::ofstream(p) << "7z"; }
  test::TempTree tree;
  // Must stay below tree, because members are initialised in order of declaration and this one
  // reads tree. Without a trailing separator, root.string() + "/bin/" has a single slash at the
  // join, which the exact path comparisons need.
  const fs::path root = WithoutTrailingSeparators(tree.Path());
};

TEST_F(SevenZipCopy, ALibraryBesideTheProgramIsUsedAndKept) {
  Touch(root / "bin" / "7z.so");
  const RSevenZipChoice chosen = PrepareSevenZipDll(root.string() + "/bin/", "/usr/lib/p7zip/7z.so", kEnglish);
  EXPECT_EQ(chosen.Path, root.string() + "/bin/7z.so");
  EXPECT_FALSE(chosen.Extracted);
  Shutdown(chosen);
  EXPECT_TRUE(fs::exists(root / "bin" / "7z.so"));
}

TEST_F(SevenZipCopy, OtherwiseTheSystemLibrary) {
  fs::create_directories(root / "bin" / "7z.so");  // a folder is not the library
  const RSevenZipChoice chosen = PrepareSevenZipDll(root.string() + "/bin/", "/usr/lib/p7zip/7z.so", kEnglish);
  EXPECT_EQ(chosen.Path, "/usr/lib/p7zip/7z.so");
  EXPECT_FALSE(chosen.Extracted);
}

// The library a program carries (the Windows program's resource; any bytes here) with
// its pinned digest, and the temporary folder it is copied to.
struct RCarried {
  std::string Bytes = "7-Zip's library, as the program carries it";
  // Worked out once from the bytes above, so it must follow them. Changing Bytes afterwards leaves
  // the old digest in place, which is how a mismatch is made.
  std::string Sha256 = Sha256Hex(Bytes.data(), Bytes.size());
};

TEST_F(SevenZipCopy, WithoutOneBesideTheCarriedLibraryIsCopiedAndShutdownRemovesOnlyThatCopy) {
  const RCarried carried;
  const fs::path temp = root / "tmp";
  fs::create_directories(temp);
  const RSevenZipChoice chosen = PrepareSevenZipDll(root.string() + "/bin/", "/usr/lib/p7zip/7z.so", kEnglish,
                                                    {carried.Bytes, carried.Sha256}, temp.string() + "/");
  EXPECT_EQ(chosen.Refusal, "");
  // Fatal on failure, since the steps below take folders from the path and write into them.
  ASSERT_TRUE(chosen.Extracted);
  const fs::path folder = fs::path(chosen.Path).parent_path();
  EXPECT_EQ(folder.parent_path(), temp);
  // A GUID's text is 32 hex digits and 4 hyphens, and the two braces make 38.
  EXPECT_EQ(folder.filename().string().size(), 38U);  // a braced GUID
  EXPECT_EQ(test::ReadWholeFile(chosen.Path), carried.Bytes);
  Touch(folder / "other");  // not the run's own: it stays, and so does its folder
  Shutdown(chosen);
  EXPECT_FALSE(fs::exists(folder / "7z.so"));
  EXPECT_TRUE(fs::exists(folder / "other"));
  Shutdown(chosen);  // again, as after a window road that could not start
  EXPECT_TRUE(fs::exists(folder / "other"));

  // Each run has a folder of its own, and a run's shutdown removes nothing it did not write.
  const RSevenZipChoice next =
      PrepareSevenZipDll(root.string() + "/bin/", "", kEnglish, {carried.Bytes, carried.Sha256}, temp.string() + "/");
  const fs::path second = fs::path(next.Path).parent_path();
  EXPECT_NE(second, folder);
  Shutdown(next);
  // Nothing foreign was put in this folder, so it goes together with the copy, unlike the first
  // one.
  EXPECT_FALSE(fs::exists(second));
  Touch(root / "foreign.so");
  // A choice built by hand: it claims to be extracted, but PrepareSevenZipDll never wrote that
  // path. The flag alone must not be enough to delete a file.
  Shutdown({(root / "foreign.so").string(), true, {}});
  EXPECT_TRUE(fs::exists(root / "foreign.so"));
}

TEST_F(SevenZipCopy, ALibraryBesideTheProgramWinsOverTheCarriedOne) {
  const RCarried carried;
  Touch(root / "bin" / "7z.so");
  fs::create_directories(root / "tmp");
  const RSevenZipChoice chosen = PrepareSevenZipDll(root.string() + "/bin/", "", kEnglish,
                                                    {carried.Bytes, carried.Sha256}, root.string() + "/tmp/");
  EXPECT_EQ(chosen.Refusal, "");
  EXPECT_EQ(chosen.Path, root.string() + "/bin/7z.so");
  EXPECT_FALSE(chosen.Extracted);
  EXPECT_TRUE(fs::is_empty(root / "tmp"));
}

TEST_F(SevenZipCopy, ACarriedLibraryThatIsNotThePinnedOneIsRefusedAndNothingIsSet) {
  RCarried carried;
  // Turns the "i" of "7-Zip" into "I": the length stays the same and the digest no longer matches.
  carried.Bytes[3] ^= 0x20;
  fs::create_directories(root / "tmp");
  const RSevenZipChoice chosen = PrepareSevenZipDll(root.string() + "/bin/", "/usr/lib/p7zip/7z.so", kEnglish,
                                                    {carried.Bytes, carried.Sha256}, root.string() + "/tmp/");
  EXPECT_NE(chosen.Refusal.find("SHA-256"), std::string::npos) << chosen.Refusal;
  EXPECT_EQ(chosen.Path, "");  // not the system's either: nothing is loaded in its place
  EXPECT_FALSE(chosen.Extracted);
  EXPECT_TRUE(fs::is_empty(root / "tmp"));
}

class LocalTimeUTC : public ::testing::Test {
 protected:
  // The zone belongs to the whole process, so the old value is copied before setenv, which may
  // invalidate the pointer from getenv. hadTz tells an unset variable from an empty one, and tzset
  // makes the C library take up the change.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) saved = tz, hadTz = true;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz)
      setenv("TZ", saved.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::string saved;
  bool hadTz = false;
};

TEST_F(LocalTimeUTC, StartStampIsDayMonthYearThenTwentyFourHourTime) {
  struct Case {
    long long seconds;
    const char* stamp;
  };
  // The epoch, an ordinary time, the last second of a leap day, and 01:01:01 on 1 January, where
  // every short field needs its leading zero.
  for (const Case c : {Case{0, "01.01.1970-000000"}, Case{1700000000, "14.11.2023-221320"},
                       Case{1709251199, "29.02.2024-235959"}, Case{1704070861, "01.01.2024-010101"}})
    EXPECT_EQ(LocalDateTimeStamp(c.seconds), c.stamp) << c.seconds;
}

TEST_F(LocalTimeUTC, RunsOfTheSameSecondGetTheSameBackupName) {
  // Two moments of one second: the stamp has no finer part, so the names are equal.
  const std::string first = MakeDefaultBackupFileName("/home/u/Documents", LocalDateTimeStamp(1700000000));
  const std::string second = MakeDefaultBackupFileName("/home/u/Documents", LocalDateTimeStamp(1700000000));
  EXPECT_EQ(first, "/home/u/Documents/Zelvar/Backup_14.11.2023-221320.zip");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, MakeDefaultBackupFileName("/home/u/Documents", LocalDateTimeStamp(1700000001)));
  // No documents folder: the name starts at the root, as the described program's does.
  EXPECT_EQ(MakeDefaultBackupFileName("", "x"), "/Zelvar/Backup_x.zip");
}

TEST_F(LocalTimeUTC, EachBackupAsksForANameOfItsOwnMomentUnlessAFileWasChosen) {
  RSettingsGlobals s;
  s.BackupFileName = MakeDefaultBackupFileName("/home/u/Documents", LocalDateTimeStamp(1700000000));
  // 61 seconds on, 22:13:20 becomes 22:14:21. The folder comes from the name in the settings and
  // the file name is made anew.
  const RWantedBackup later = WantedBackupFile(s, LocalDateTimeStamp(1700000061));
  EXPECT_EQ(later.Path, "/home/u/Documents/Zelvar/Backup_14.11.2023-221421.zip");
  EXPECT_FALSE(later.Named);
  s.BackupFileName = "/backups/mine.zip";
  // With this set the path is returned as it stands and the stamp plays no part.
  s.BackupNameChosen = true;
  const RWantedBackup chosen = WantedBackupFile(s, LocalDateTimeStamp(1700000061));
  EXPECT_EQ(chosen.Path, "/backups/mine.zip");
  EXPECT_TRUE(chosen.Named);
  // A file directly in the root: the new name must keep exactly one leading slash.
  s.BackupFileName = "/mine.zip";
  s.BackupNameChosen = false;
  EXPECT_EQ(WantedBackupFile(s, "x").Path, "/Backup_x.zip");
}

TEST(StartUp, MakesTheRunsContext) {
  // The second may turn while StartUp runs, so the backup name is accepted with the stamp from
  // either side of the call.
  const std::time_t before = std::time(nullptr);
  const RStartedRun run = StartUp();
  const std::time_t after = std::time(nullptr);
  const RRunContext& context = run.Context;
  EXPECT_TRUE(context.Server.Error);
  EXPECT_TRUE(context.Client.ClientPath.empty());
  EXPECT_LE(context.Language, 1);
  EXPECT_EQ(context.SevenZipLibrary, run.Library.Path);
  EXPECT_FALSE(run.Library.Path.empty());
  EXPECT_FALSE(run.Library.Extracted);
  EXPECT_EQ(run.Library.Refusal, "");
  const std::string documents = GetSpecialFolder(CSIDL_PERSONAL);
  EXPECT_TRUE(context.Settings.BackupFileName == MakeDefaultBackupFileName(documents, LocalDateTimeStamp(before)) ||
              context.Settings.BackupFileName == MakeDefaultBackupFileName(documents, LocalDateTimeStamp(after)))
      << context.Settings.BackupFileName;
  Shutdown(run.Library);
}

}  // namespace
}  // namespace zelvar
