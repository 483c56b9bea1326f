// CreateBackupArchive over a client laid out in a temporary folder, judged by zipinfo,
// unzip and 7z.
#include "cleanup/BackupArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "cleanup/ArchiveTarget.h"
#include "cleanup/BackupManifest.h"
#include "cleanup/BackupTarget.h"
#include "cleanup/SevenZipReader.h"
#include "core/FolderPath.h"
#include "core/Statistics.h"
#include "settings/BackupName.h"
#include "settings/Globals.h"
#include "tests/cleanup/ArchiveTestSupport.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/RecordingSender.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

using Names = std::vector<std::string>;

// Entries expected in an archive of the full fixture whatever the include set, so the tests join
// the category lists onto this one. A main file added in SetUp has to be added here too, because
// the comparisons are exact. The description counts as an entry as well.
const Names kMainFiles{
    "WorldOfTanks/WorldOfTanks.exe",
    "WorldOfTanks/win32/WorldOfTanks.exe",
    "WorldOfTanks/win64/WorldOfTanks.exe",
    "WorldOfTanks/paths.xml",
    "WorldOfTanks/version.xml",
    "WorldOfTanks/game_info.xml",
    "WorldOfTanks/WoTLauncher.exe",
    "WorldOfTanks/WoTLauncher.cfg",
    "WorldOfTanks/7z.dll",
    "zelvar-backup.json",  // not a main file, but in every archive
};

// Takes a by value, so the shared constants stay as they are. Duplicates are kept, and
// UnorderedElementsAreArray matches one to one: joining two lists that both name an entry would
// demand it twice in the archive.
Names Join(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A Wargaming client inside a Wine prefix, a cache folder in the roaming data, and
// external mods on the client's drive, on drive D and outside every drive.
class BackupArchiveTest : public ::testing::Test {
 protected:
  // Lays out the files on disk and fills in by hand what a scan would have found: client_ for the
  // main files, mods_ for the categories. GoogleTest builds a new fixture for each test, so tests
  // may change both, and the disk, before calling Run.
  void SetUp() override {
    const std::string c = Client();
    for (const char* file : {"WorldOfTanks.exe", "win32/WorldOfTanks.exe", "win64/WorldOfTanks.exe", "paths.xml",
                             "version.xml", "game_info.xml", "WoTLauncher.exe", "WoTLauncher.cfg", "7z.dll"})
      WriteFile(c + file, std::string("main file ") + file);
    client_.ClientPath = c;
    // The same folder without its trailing slash, which Client() always supplies.
    client_.ClientDir = c.substr(0, c.size() - 1);
    client_.WOTExe = c + "WorldOfTanks.exe";
    client_.Win32Exe = c + "win32/WorldOfTanks.exe";
    client_.Win64Exe = c + "win64/WorldOfTanks.exe";
    client_.PathsXML = c + "paths.xml";
    client_.VersionXML = c + "version.xml";
    client_.GameInfoXML = c + "game_info.xml";
    client_.LauncherExe = c + "WoTLauncher.exe";
    client_.SevenZipDLL = c + "7z.dll";

    // Large and repetitive, so that the compression method and level show in the size of the
    // archive.
    WriteFile(c + "mods/1.2.3/big.wotmod", test::CompressibleText(200000));
    WriteFile(c + "mods/1.2.3/.hidden.txt", "a hidden file is kept");
    WriteFile(c + "mods/1.2.3/Привет.txt", "кириллица");
    // Folders with a leading dot are left out while the hidden file above goes in. Naming the
    // category in control_.WholeFolders changes this, as a later test shows.
    WriteFile(c + "mods/.git/config", "never archived");
    WriteFile(c + "mods/1.2.3/.cache/skip.bin", "never archived");
    // A link to a folder is kept as a link, never entered; a pipe has no content to keep
    // (reading it would hang the backup).
    fs::create_directory_symlink(root_.Path() + "drive_d", c + "mods/1.2.3/linked");
    ASSERT_EQ(mkfifo((c + "mods/1.2.3/pipe").c_str(), 0644), 0);
    // No files are listed for the folder categories: their entries come from what lies in the
    // folder when the backup runs. Logs, screenshots, replays and external mods below name their
    // files one by one.
    List(mods_.ModsFolder, c + "mods/");
    WriteFile(c + "res_mods/1.2.3/gui/x.xml", "<x/>");
    List(mods_.ResModsFolder, c + "res_mods/");

    // The last two folder names matter: they become the start of the entry names, as in
    // "Wargaming.net/WorldOfTanks/preferences.xml".
    const std::string cache = root_.Path() + "drive_c/users/player/AppData/Roaming/Wargaming.net/WorldOfTanks/";
    WriteFile(cache + "preferences.xml", "<prefs/>");
    WriteFile(cache + "xvm/tokens/t.json", "{}");
    List(mods_.CacheFolder, cache);

    WriteFile(c + "python.log", "log");
    List(mods_.LogFiles, c, {c + "python.log"});
    WriteFile(c + "screenshots/shot_001.jpg", "jpg");
    List(mods_.ScreenshotFiles, c + "screenshots/", {c + "screenshots/shot_001.jpg"});
    WriteFile(c + "replays/a.wotreplay", "replay");
    List(mods_.ReplayFiles, c, {c + "replays/a.wotreplay"});

    // Reached twice, through the res_mods folder and through the external mods list. With both
    // categories chosen it must still give one entry.
    WriteFile(c + "res_mods/ext.swf", "inside the client");
    WriteFile(root_.Path() + "drive_c/Other/b.swf", "drive C");
    WriteFile(root_.Path() + "drive_d/Mods/x/a.swf", "drive D");
    WriteFile(root_.Path() + "nodrive/c.swf", "no drive");
    // The last file, vanished.swf, is not created, so it stands for a mod deleted after the scan.
    // It gets no entry and does not fail the backup.
    List(mods_.ExternalMods, "",
         {c + "res_mods/ext.swf", root_.Path() + "drive_c/Other/b.swf", root_.Path() + "drive_d/Mods/x/a.swf",
          root_.Path() + "nodrive/c.swf", root_.Path() + "drive_c/Other/vanished.swf"});
    // The prefix's drives: C is drive_c, D a folder beside it; no Z, so nodrive/ is on none.
    fs::create_directories(root_.Path() + "dosdevices");
    // A relative link target is resolved from the folder that holds the link, so "../drive_c"
    // leads from dosdevices/ to the prefix's own drive_c.
    fs::create_directory_symlink("../drive_c", root_.Path() + "dosdevices/c:");
    fs::create_directory_symlink("../drive_d", root_.Path() + "dosdevices/d:");
    client_.WinePrefix = root_.Path();

    // The Zelvar folder is not created here. The backup has to make it, and one test relies on its
    // absence.
    control_.Archive = Archive();
    control_.LibraryPath = ZELVAR_SEVENZIP_LIB;
  }

  // Marks a category as found and appends to its files without clearing them, so a second call on
  // the same list would add to the first.
  static void List(RList& list, const std::string& folder, const Names& files = {}) {
    list.Found = true;
    list.Folder = folder;
    for (const auto& f : files) list.Files.Add(f);
  }
  std::string Client() const { return root_.Path() + "drive_c/Games/World_of_Tanks/"; }
  std::string Archive() const { return out_.Path() + "Zelvar/Backup.zip"; }
  // Uses the fixture's members as they stand at the call, so a test steers a run by changing
  // mods_, client_ or control_ beforehand. Later runs in one test see the earlier changes, and
  // replace the archive unless control_ says otherwise.
  RBackupResult Run(const TBackupSet& include) { return CreateBackupArchive(mods_, client_, include, control_); }

  // Sources lie in root_ and archives in out_, so a check for leftover files beside the archive
  // sees nothing of the client.
  test::TempTree root_;
  test::TempTree out_;
  RWOTInfo client_;
  RMods mods_;
  RBackupControl control_;
};

// The link to drive_d is one entry with nothing below it. The pipe and the files under .git and
// .cache are missing on purpose.
const Names kModsEntries{"WorldOfTanks/mods/1.2.3/big.wotmod", "WorldOfTanks/mods/1.2.3/.hidden.txt",
                         "WorldOfTanks/mods/1.2.3/Привет.txt", "WorldOfTanks/mods/1.2.3/linked"};
const Names kResModsEntries{"WorldOfTanks/res_mods/1.2.3/gui/x.xml", "WorldOfTanks/res_mods/ext.swf"};
// The file outside every drive is not here because its entry name contains the temporary folder's
// path, known at run time. Tests that need it append it.
const Names kExternalEntries{"WorldOfTanks/res_mods/ext.swf", "Disk C/Other/b.swf", "Disk D/Mods/x/a.swf"};
const Names kCacheEntries{"Wargaming.net/WorldOfTanks/preferences.xml", "Wargaming.net/WorldOfTanks/xvm/tokens/t.json"};

TEST_F(BackupArchiveTest, EveryCategoryAtLevelOneWithDeflate64) {
  control_.Level = 1;
  TJobControl job;
  control_.Job = &job;
  std::atomic<bool> compressing{true};  // asked from the library's threads
  // Notes a wrong phase in a flag instead of asserting on the library's thread; the flag is
  // checked after Run returns. The captured locals outlive the run.
  control_.WhileWriting = [&] {
    if (job.Phase() != JobPhase::Compressing) compressing = false;
  };
  const RBackupResult result = Run(TBackupSet::All());
  ASSERT_TRUE(result.Ok) << result.Message;
  // The writing showed as Compressing, then the whole archive was tested under Checking.
  EXPECT_TRUE(compressing);
  const RJobSnapshot tested = job.Snapshot();
  EXPECT_EQ(tested.Phase, JobPhase::Checking);
  // Without this check, a test phase that counted nothing would pass the next line as 0 == 0.
  EXPECT_GT(tested.Total, 0u);
  EXPECT_EQ(tested.Done, tested.Total);
  EXPECT_TRUE(test::ArchiveIsSound(Archive()));

  // A path on no mapped drive is put whole under "Disk Z". root_.Path() begins with a slash, so
  // /tmp/t/nodrive/c.swf would become "Disk Z/tmp/t/nodrive/c.swf".
  const std::string noDrive = "Disk Z" + root_.Path() + "nodrive/c.swf";
  // kExternalEntries is not joined, since res_mods/ext.swf is already in kResModsEntries and would
  // be expected twice. The other external files are added by hand below.
  Names expected = Join(Join(Join(kMainFiles, kModsEntries), kResModsEntries), kCacheEntries);
  expected = Join(expected, {"Disk C/Other/b.swf", "Disk D/Mods/x/a.swf", noDrive, "WorldOfTanks/python.log",
                             "WorldOfTanks/screenshots/shot_001.jpg", "WorldOfTanks/replays/a.wotreplay"});
  EXPECT_THAT(test::ZipNames(Archive()), UnorderedElementsAreArray(expected));
  // The count reported includes the description, as kMainFiles does.
  EXPECT_EQ(result.Entries, expected.size());

  const auto entries = test::ZipEntries(Archive());
  EXPECT_EQ(entries.at("WorldOfTanks/mods/1.2.3/big.wotmod").Method, "d64N");
  // zipinfo starts the mode of a symbolic link with 'l', which shows that the link itself was
  // stored and not the folder it leads to.
  EXPECT_EQ(entries.at("WorldOfTanks/mods/1.2.3/linked").Mode.front(), 'l');
  // Tiny files may be stored where Deflate64 would grow them, but never plain Deflate.
  for (const auto& [name, entry] : entries)
    EXPECT_TRUE(entry.Method.rfind("d64", 0) == 0 || entry.Method == "stor") << name << " " << entry.Method;
}

TEST_F(BackupArchiveTest, LevelsPickMethodAndLevel) {
  // Level 0 stores; every other level is Deflate64 at that level, which the sizes show.
  const struct {
    std::uint8_t Level;
    std::string Method;
  } cases[] = {{0, "stor"}, {1, "d64"}, {5, "d64"}, {7, "d64"}};
  // Every pass writes to the same archive path, so the size is taken inside the loop before the
  // next level replaces the file.
  std::vector<std::uintmax_t> sizes;
  for (const auto& c : cases) {
    control_.Level = c.Level;
    ASSERT_TRUE(Run(TBackupSet().Add(BackupCategory::Mods)).Ok);
    // Compares as many characters as the case gives, so "d64N" satisfies "d64" and the letter
    // after it is free to differ between levels.
    EXPECT_EQ(test::ZipEntries(Archive()).at("WorldOfTanks/mods/1.2.3/big.wotmod").Method.substr(0, c.Method.size()),
              c.Method)
        << int(c.Level);
    sizes.push_back(fs::file_size(Archive()));
  }
  EXPECT_GT(sizes[0], sizes[1]);
  EXPECT_GT(sizes[1], sizes[2]);
  // Levels 5 and 7 may reach the same size on this text, so equality is allowed here, unlike in
  // the two steps above.
  EXPECT_GE(sizes[2], sizes[3]);
}

TEST_F(BackupArchiveTest, IncludeSetsChooseTheCategories) {
  RSettingsGlobals options;
  // This one option brings in both mods and res_mods, as the "options" case expects.
  // res_mods/ext.swf therefore goes in although external mods are off.
  options.BackupInternalMods = true;
  options.BackupExternalMods = false;
  options.BackupGameCache = true;
  options.BackupGameLogs = false;
  options.BackupScreenshots = false;
  options.BackupReplays = false;
  const struct {
    const char* Name;
    TBackupSet Include;
    Names Expected;
  } cases[] = {
      {"nothing", TBackupSet(), kMainFiles},
      {"mods", TBackupSet().Add(BackupCategory::Mods), Join(kMainFiles, kModsEntries)},
      {"external", TBackupSet().Add(BackupCategory::ExternalMods),
       Join(kMainFiles, Join(kExternalEntries, {"Disk Z" + root_.Path() + "nodrive/c.swf"}))},
      {"options", BackupSetFromOptions(options),
       Join(Join(Join(kMainFiles, kModsEntries), kResModsEntries), kCacheEntries)},
  };
  // The cases share one archive path, so an entry carried over from the case before would show up
  // as unexpected.
  for (const auto& c : cases) {
    const RBackupResult result = Run(c.Include);
    ASSERT_TRUE(result.Ok) << c.Name << ": " << result.Message;
    EXPECT_THAT(test::ZipNames(Archive()), UnorderedElementsAreArray(c.Expected)) << c.Name;
  }
}

TEST_F(BackupArchiveTest, CategoriesNotFoundOrGoneAddNothing) {
  // The mods files are still on disk: the Found flag alone keeps the category out. The cache is
  // the opposite case, marked as found but gone. Replays come along to show that the rest is still
  // archived.
  mods_.ModsFolder.Found = false;
  fs::remove_all(mods_.CacheFolder.Folder);  // found by the scan, removed since
  const RBackupResult result =
      Run(TBackupSet().Add(BackupCategory::Mods).Add(BackupCategory::GameCache).Add(BackupCategory::Replays));
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_THAT(test::ZipNames(Archive()),
              UnorderedElementsAreArray(Join(kMainFiles, {"WorldOfTanks/replays/a.wotreplay"})));
}

TEST_F(BackupArchiveTest, ClientLayouts) {
  // Backs up the main files alone and returns the entry names. EXPECT is used because the ASSERT
  // macros return nothing and cannot stand in a lambda that returns a value.
  const auto names = [&] {
    EXPECT_TRUE(Run(TBackupSet()).Ok);
    return test::ZipNames(Archive());
  };
  // Without win32 and win64 folders.
  RWOTInfo full = client_;
  fs::remove_all(Client() + "win32");
  fs::remove_all(Client() + "win64");
  // Both paths stay filled in although their files are gone, so the entries must be left out
  // without failing the backup.
  client_.FlatLayout = true;
  client_.Win32Exe = Client() + "win32/WorldOfTanks.exe";
  client_.Win64Exe = Client() + "win64/WorldOfTanks.exe";
  Names flat = names();
  EXPECT_THAT(flat, Not(Contains("WorldOfTanks/win32/WorldOfTanks.exe")));
  EXPECT_THAT(flat, Not(Contains("WorldOfTanks/win64/WorldOfTanks.exe")));
  EXPECT_THAT(flat, Contains("WorldOfTanks/WorldOfTanks.exe"));

  // A launcher without its configuration, then no launcher at all.
  fs::remove(Client() + "WoTLauncher.cfg");
  Names noConfig = names();
  EXPECT_THAT(noConfig, Contains("WorldOfTanks/WoTLauncher.exe"));
  EXPECT_THAT(noConfig, Not(Contains("WorldOfTanks/WoTLauncher.cfg")));
  // The file is written again because the step above removed it. Otherwise its absence from the
  // archive would prove nothing. With LauncherExe empty, neither the launcher nor its
  // configuration goes in, though both are on disk.
  WriteFile(Client() + "WoTLauncher.cfg", "a configuration left behind");
  client_.LauncherExe.clear();
  Names noLauncher = names();
  EXPECT_THAT(noLauncher, Not(Contains("WorldOfTanks/WoTLauncher.exe")));
  EXPECT_THAT(noLauncher, Not(Contains("WorldOfTanks/WoTLauncher.cfg")));
  EXPECT_THAT(noLauncher, Contains("WorldOfTanks/paths.xml"));
  EXPECT_THAT(noLauncher, Contains("WorldOfTanks/version.xml"));
}

TEST_F(BackupArchiveTest, AnArchiveInsideAnArchivedFolderIsNotPackedIntoItself) {
  control_.Archive = Client() + "mods/backup.zip";
  // Two runs cover two cases. During the first, the unfinished archive is what lies in mods/. The
  // second also finds the finished backup.zip there. Neither may become an entry.
  ASSERT_TRUE(Run(TBackupSet().Add(BackupCategory::Mods)).Ok);
  ASSERT_TRUE(Run(TBackupSet().Add(BackupCategory::Mods)).Ok);
  EXPECT_THAT(test::ZipNames(control_.Archive), UnorderedElementsAreArray(Join(kMainFiles, kModsEntries)));
}

TEST_F(BackupArchiveTest, SendsTheStatisticsEventWhenAllowed) {
  test::RecordingSender sender;
  // The sender is a local object registered globally, so it must be unregistered before the test
  // ends or the pointer would dangle.
  SetStatisticsSender(&sender);
  control_.Level = 5;
  // Runs with the default settings and must send nothing. The exact comparison with one hit at the
  // end covers both runs. The 5 in the event is the level.
  Run(TBackupSet());
  control_.SendStatistics = true;
  Run(TBackupSet());
  SetStatisticsSender(nullptr);
  EXPECT_EQ(sender.hits, Names{"event Backup/Create/Zip/5"});
}

TEST_F(BackupArchiveTest, FailuresKeepTheEarlierArchive) {
  WriteFile(Archive(), "the earlier archive");
  TJobControl job;
  control_.Job = &job;
  // Asks for the stop from within the writing, so the run is canceled after it has begun and not
  // before.
  control_.WhileWriting = [&] { job.RequestStop(); };
  const RBackupResult canceled = Run(TBackupSet::All());
  EXPECT_FALSE(canceled.Ok);
  EXPECT_TRUE(canceled.Canceled);

  // Drops the stopped job and the callback. If they stayed, the next run could fail because of the
  // stop and not because of the missing library.
  control_ = RBackupControl{};
  control_.Archive = Archive();
  control_.LibraryPath = out_.Path() + "missing/7z.so";
  const RBackupResult noLibrary = Run(TBackupSet::All());
  EXPECT_FALSE(noLibrary.Ok);
  EXPECT_THAT(noLibrary.Message, ::testing::HasSubstr("7z.so"));

  EXPECT_EQ(test::ReadFile(Archive()), "the earlier archive");
  EXPECT_THAT(test::OtherFiles(out_.Path() + "Zelvar/", "Backup.zip"), IsEmpty());
}

TEST_F(BackupArchiveTest, AnUnusableLibraryCreatesNothing) {
  // As no Zelvar folder exists yet, its absence afterwards shows that a library that cannot be
  // used is turned down before the target folder is made.
  control_.LibraryPath = ZELVAR_FAKE_OLD_LIB;
  const RBackupResult result = Run(TBackupSet::All());
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(fs::exists(out_.Path() + "Zelvar"));
}

TEST_F(BackupArchiveTest, TheBackupFolderIsCreatedOrItsFailureReported) {
  control_.Archive = out_.Path() + "a/b/c/x";  // used unchanged, no extension added
  ASSERT_TRUE(Run(TBackupSet()).Ok);
  EXPECT_TRUE(test::ArchiveIsSound(out_.Path() + "a/b/c/x"));

  // A plain file blocks the path, so file/sub cannot be created, and the message has to name that
  // folder.
  WriteFile(out_.Path() + "file", "a file where a folder should be");
  control_.Archive = out_.Path() + "file/sub/x.zip";
  const RBackupResult result = Run(TBackupSet());
  EXPECT_FALSE(result.Ok);
  EXPECT_THAT(result.Message, ::testing::HasSubstr("file/sub"));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

TEST_F(BackupArchiveTest, NamesInCodePage1251GetReadableEntriesThatNeverCollide) {
  // Three mods unpacked from a Windows archive on Linux: their names are code page 1251
  // bytes, not UTF-8 ("Мод", "Чит", and an unassigned-looking 0x8C 0xAE 0xA4).
  for (const char* name : {"\xCC\xEE\xE4", "\xD7\xE8\xF2", "\x8C\xAE\xA4"})
    WriteFile(Client() + "res_mods/1.2.3/" + name + ".wotmod", name);
  ASSERT_TRUE(Run(TBackupSet().Add(BackupCategory::ResMods)).Ok);
  const Names names = test::ZipNames(Archive());
  EXPECT_THAT(names, Contains("WorldOfTanks/res_mods/1.2.3/Мод.wotmod"));
  EXPECT_THAT(names, Contains("WorldOfTanks/res_mods/1.2.3/Чит.wotmod"));
  // Checks by count that the third name got an entry of its own, without fixing how it is spelled.
  // A lost or merged name would make the total too small.
  EXPECT_EQ(names.size(), kMainFiles.size() + kResModsEntries.size() + 3);
}

TEST_F(BackupArchiveTest, TwoFilesThatWouldShareAnEntryFailTheBackup) {
  // Byte 0xC0 is the Cyrillic capital А in code page 1251, so once converted to UTF-8 this name
  // equals the next one. On disk they are two files.
  WriteFile(Client() + "res_mods/1.2.3/\xC0.txt", "code page 1251 capital A");
  WriteFile(Client() + "res_mods/1.2.3/А.txt", "UTF-8 capital A");
  ASSERT_TRUE(Run(TBackupSet().Add(BackupCategory::Mods)).Ok);  // an earlier archive
  const RBackupResult r = Run(TBackupSet().Add(BackupCategory::ResMods));
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find("share the archive entry WorldOfTanks/res_mods/1.2.3/А.txt"), std::string::npos)
      << r.Message;
  // The earlier archive held mods and no res_mods, so finding exactly those entries shows that the
  // failed run did not touch it.
  EXPECT_THAT(test::ZipNames(Archive()), UnorderedElementsAreArray(Join(kMainFiles, kModsEntries)));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

TEST_F(BackupArchiveTest, LestasCacheIsArchivedWhereItComesFrom) {
  const std::string cache = root_.Path() + "drive_c/users/player/AppData/Roaming/Lesta/MirTankov/";
  WriteFile(cache + "preferences.xml", "<prefs/>");
  // The entry prefix follows the cache folder itself, here "Lesta/MirTankov/", and is not a fixed
  // name.
  mods_.CacheFolder.Folder = cache;
  ASSERT_TRUE(Run(TBackupSet().Add(BackupCategory::GameCache)).Ok);
  EXPECT_THAT(test::ZipNames(Archive()), Contains("Lesta/MirTankov/preferences.xml"));
  EXPECT_EQ(CacheArchiveFolder(root_.Path() + "x/Wargaming.net/WorldOfTanks/"), "Wargaming.net/WorldOfTanks/");
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

TEST_F(BackupArchiveTest, WhatTheDeletionRemovesGoesInWholeAndComesBackByUnzip) {
  WriteFile(Client() + "screenshots/notes.txt", "not a picture, deleted all the same");
  WriteFile(Client() + "screenshots/.thumbs/t.bin", "thumb");
  WriteFile(Client() + "res_mods/.svn/entries", "only backed up, never deleted");
  // For these categories everything in the folder goes in: dot folders, and files the scan did not
  // list, such as notes.txt. ResMods is backed up but not named here, so its .svn folder stays
  // out.
  control_.WholeFolders = TCategorySet().Add(Category::Mods).Add(Category::Screenshots);
  const RBackupResult result = Run(TBackupSet().Add(Category::Mods).Add(Category::ResMods).Add(Category::Screenshots));
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_TRUE(result.Tested);
  EXPECT_EQ(result.ArchivePath, Archive());

  const Names dotted{"mods/.git/config", "mods/1.2.3/.cache/skip.bin", "screenshots/notes.txt",
                     "screenshots/.thumbs/t.bin"};
  const Names names = test::ZipNames(Archive());
  for (const auto& n : dotted) EXPECT_THAT(names, Contains("WorldOfTanks/" + n));
  EXPECT_THAT(names, Not(Contains("WorldOfTanks/res_mods/.svn/entries")));

  const test::TempTree restored;
  ASSERT_EQ(
      test::RunCommand("cd " + test::ShellQuoted(restored.Path()) + " && unzip -q " + test::ShellQuoted(Archive()))
          .ExitCode,
      0);
  for (const auto& n : dotted)
    EXPECT_EQ(test::ReadFile(restored.Path() + "WorldOfTanks/" + n), test::ReadFile(Client() + n)) << n;

  // Every file the deletion of mods and screenshots takes is an archived source.
  for (const auto& n : dotted) EXPECT_TRUE(result.ArchivedSources.count(Client() + n)) << n;
  // The iterator does not follow links to folders by default, so "linked" is visited as one item
  // and drive_d is not entered. The pipe is neither link nor regular file and is passed over.
  for (const auto& e : fs::recursive_directory_iterator(Client() + "mods")) {
    if (e.is_symlink() || e.is_regular_file()) {
      EXPECT_TRUE(result.ArchivedSources.count(e.path().string())) << e.path();
    }
  }
  EXPECT_FALSE(result.ArchivedSources.count(Client() + "res_mods/.svn/entries"));
}

TEST_F(BackupArchiveTest, TheDescriptionMatchesTheEntriesAsWritten) {
  ASSERT_TRUE(Run(TBackupSet::All()).Ok);
  TZipReader::ROpened opened = TZipReader::Open(ZELVAR_SEVENZIP_LIB, Archive());
  ASSERT_TRUE(opened.Reader) << opened.Error;
  const auto& entries = opened.Reader->Entries();
  ASSERT_FALSE(entries.empty());
  // The description is written last, so it can cover all entries before it. That is why the counts
  // below differ by one.
  EXPECT_EQ(entries.back().Path, kBackupManifestName);
  std::string text = test::RunCommand("unzip -p " + test::ShellQuoted(Archive()) + " zelvar-backup.json").Output;
  std::string error;
  const std::optional<RBackupManifest> manifest = ParseBackupManifest(text, error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->Client["ClientPath"], Client());
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Allows 60 seconds, in nanoseconds, between the recorded time and now, in either direction.
  EXPECT_LT(std::llabs(now - manifest->CreatedNs), 60'000'000'000LL);

  ASSERT_EQ(manifest->Entries.size(), entries.size() - 1);
  // Pairs the two lists by index, so the order must match as well as the content. The size check
  // above keeps the index in range, and writing i + 1 on the left avoids subtracting from an
  // unsigned size.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const RZipEntryInfo& entry = entries[i];
    const RManifestEntry& described = manifest->Entries[i];
    SCOPED_TRACE(entry.Path);
    EXPECT_EQ(described.Entry, entry.Path);
    EXPECT_EQ(described.Size, entry.Size);
    EXPECT_EQ(described.Mode, entry.Mode);
    EXPECT_EQ(described.IsLink, entry.IsLink);
    EXPECT_EQ(described.Link, entry.LinkTarget);
    EXPECT_EQ(described.HasTime, entry.HasTime);
    // Compares times in whole steps of 100 ns: 1234567 and 1234500 both give 12345. Finer digits
    // may differ between the archive and the description.
    EXPECT_EQ(described.ModifiedNs / 100, entry.ModifiedNs / 100);
    struct stat source {};
    // lstat looks at a link itself, so its mode is compared and not that of the folder it leads
    // to. The mode includes the file type bits.
    ASSERT_EQ(lstat(described.Path.c_str(), &source), 0) << described.Path;
    EXPECT_EQ(static_cast<std::uint32_t>(source.st_mode), described.Mode);
  }
  const auto big = std::find_if(manifest->Entries.begin(), manifest->Entries.end(), [](const RManifestEntry& e) {
    return e.Entry == "WorldOfTanks/mods/1.2.3/big.wotmod";
  });
  ASSERT_NE(big, manifest->Entries.end());
  EXPECT_EQ(big->Path, Client() + "mods/1.2.3/big.wotmod");
  const auto link = std::find_if(manifest->Entries.begin(), manifest->Entries.end(),
                                 [](const RManifestEntry& e) { return e.IsLink; });
  ASSERT_NE(link, manifest->Entries.end());
  EXPECT_EQ(link->Link, root_.Path() + "drive_d");
}

TEST_F(BackupArchiveTest, AFreshNameNeverReplacesAFileThatAppearedMeanwhile) {
  WriteFile(Archive(), "someone else's file");
  control_.Archive = Archive();
  // Set by hand without AimBackup, so the run has no numbered name to fall back on and must fail.
  // Compare the test below where the next free number is taken.
  control_.ReplaceExisting = false;
  const RBackupResult result = Run(TBackupSet().Add(Category::Mods));
  EXPECT_FALSE(result.Ok);
  EXPECT_THAT(result.Message, ::testing::HasSubstr("Backup.zip"));
  EXPECT_EQ(test::ReadFile(Archive()), "someone else's file");
  EXPECT_THAT(test::OtherFiles(out_.Path() + "Zelvar/", "Backup.zip"), IsEmpty());
}

// A name of 255 bytes, the most a file system takes, for the archive and for a file in it:
// the archive's temporary file beside it stays short.
TEST_F(BackupArchiveTest, NamesOfTheLongestLengthAreWrittenAndArchived) {
  // 248 letters and the 7 of ".wotmod" make 255. The archive's name below has 251 and 4. Anything
  // appended to such a name for a temporary file would go over the limit.
  const std::string longFile = std::string(248, 'f') + ".wotmod";
  WriteFile(Client() + "mods/1.2.3/" + longFile, "long");
  control_.Archive = out_.Path() + "Zelvar/" + std::string(251, 'a') + ".zip";
  const RBackupResult result = Run(TBackupSet().Add(Category::Mods));
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_TRUE(test::ArchiveIsSound(control_.Archive));
  EXPECT_EQ(result.ArchivedSources.count(Client() + "mods/1.2.3/" + longFile), 1u);
  EXPECT_THAT(test::OtherFiles(out_.Path() + "Zelvar/", FileNameOf(control_.Archive)), IsEmpty());
}

TEST_F(BackupArchiveTest, TemporaryFilesOfKilledRunsGoBeforeTheBackup) {
  const std::string folder = out_.Path() + "Zelvar/";
  // The process number in the name decides: a temporary file goes when its process has ended. Both
  // names belong to Backup_1.zip while this run writes Backup.zip, so the clearing is not limited
  // to the archive's own name.
  const std::string dead = ".Backup_1.zip.zelvar-" + std::to_string(test::EndedProcessId()) + "-0.tmp";
  const std::string live = ".Backup_1.zip.zelvar-1-0.tmp";  // init never ends
  WriteFile(folder + dead, "left by a killed run");
  WriteFile(folder + live, "being written");
  ASSERT_TRUE(Run(TBackupSet()).Ok);
  EXPECT_FALSE(fs::exists(folder + dead));
  EXPECT_TRUE(fs::exists(folder + live));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// The test runs before the archive takes its name: a failed one keeps no archive, and the
// earlier file of that name is as it was.
TEST_F(BackupArchiveTest, AFileThatGrowsWhileItIsArchivedFailsTheBackup) {
  WriteFile(Archive(), "the earlier archive");
  control_.Level = 0;
  // Three million bytes that do not compress, stored at level 0, keep the writing busy on this
  // file, so the callback can change x.xml after it was measured.
  WriteFile(Client() + "mods/0/first.bin", test::RandomBytes(3000000, 1));
  bool grown = false;
  control_.WhileWriting = [&] {
    // The callback may come many times during one run; the file is to grow once.
    if (grown) return;
    grown = true;
    // The temporary stream is closed at the end of the statement, so the added bytes are in the
    // file before the writing goes on.
    std::ofstream(Client() + "res_mods/1.2.3/gui/x.xml", std::ios::app) << "grown after it was measured";
  };
  const RBackupResult result = Run(TBackupSet().Add(Category::Mods).Add(Category::ResMods));
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Tested);
  EXPECT_TRUE(result.ArchivedSources.empty());
  EXPECT_THAT(result.Message, ::testing::HasSubstr("x.xml"));
  EXPECT_TRUE(result.ArchivePath.empty());
  EXPECT_EQ(test::ReadFile(Archive()), "the earlier archive");
  EXPECT_THAT(test::OtherFiles(out_.Path() + "Zelvar/", "Backup.zip"), IsEmpty());
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

TEST_F(BackupArchiveTest, TwoBackupsOfOneSecondGetTwoNames) {
  RSettingsGlobals settings;
  settings.BackupFileName = MakeDefaultBackupFileName(WithoutTrailingSeparators(out_.Path()), "start");
  std::vector<std::string> written;
  for (int i = 0; i < 2; ++i) {
    // Both passes use the same time stamp, so the plain name is the same. The number is chosen
    // from what lies in the folder, and the second pass gets "_2" because Run has put the first
    // archive there by then.
    const RWantedBackup wanted = WantedBackupFile(settings, "25.12.2026-030000");
    const RArchiveTarget target = AimBackup(wanted.Path, wanted.Named, false, client_, control_);
    ASSERT_TRUE(target.Refusal.empty()) << target.Refusal;
    const RBackupResult result = Run(TBackupSet().Add(Category::Mods));
    ASSERT_TRUE(result.Ok) << result.Message;
    written.push_back(result.ArchivePath);
  }
  EXPECT_EQ(written, (Names{out_.Path() + "Zelvar/Backup_25.12.2026-030000.zip",
                            out_.Path() + "Zelvar/Backup_25.12.2026-030000_2.zip"}));
  for (const auto& archive : written) EXPECT_TRUE(test::ArchiveIsSound(archive)) << archive;
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// Two runs of one second chose the same fresh name; the other one's archive lands while
// this one is written (planted from the progress seam): this one takes the next number,
// chosen again at the rename, and theirs stays.
TEST_F(BackupArchiveTest, AFreshNameTakenBeforeTheRenameGoesToTheNextFreeNumber) {
  const std::string wanted = out_.Path() + "Zelvar/Backup_25.12.2026-030000.zip";
  // The plain name is still free when it is chosen, so any number in the result must come from the
  // rename.
  ASSERT_EQ(AimBackup(wanted, false, false, client_, control_).Path, wanted);
  bool planted = false;
  control_.WhileWriting = [&] {
    if (planted) return;
    planted = true;
    WriteFile(wanted, "the other run's archive");
    // Takes the second name too, so the choice at the rename has to go past "_2" and end at "_3".
    WriteFile(out_.Path() + "Zelvar/Backup_25.12.2026-030000_2.zip", "a third run's archive");
  };
  const RBackupResult result = Run(TBackupSet().Add(Category::Mods));
  ASSERT_TRUE(planted);
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(result.ArchivePath, out_.Path() + "Zelvar/Backup_25.12.2026-030000_3.zip");
  EXPECT_TRUE(test::ArchiveIsSound(result.ArchivePath));
  EXPECT_EQ(test::ReadFile(wanted), "the other run's archive");
  EXPECT_EQ(test::ReadFile(out_.Path() + "Zelvar/Backup_25.12.2026-030000_2.zip"), "a third run's archive");
  EXPECT_THAT(test::OtherFiles(out_.Path() + "Zelvar/", "Backup_25.12.2026-030000_3.zip"),
              UnorderedElementsAreArray(Names{"Backup_25.12.2026-030000.zip", "Backup_25.12.2026-030000_2.zip"}));
}

// A name that ends in a separator, or names a folder that is there, is no archive's file:
// refused before anything is made.
TEST_F(BackupArchiveTest, ANameOfAFolderIsRefusedAndNothingIsMade) {
  fs::create_directories(out_.Path() + "bk/folder");
  // The first name ends in a separator and does not exist, the second is an existing folder
  // without one. Both are refused whether or not the name counts as named.
  for (const std::string& wanted : {out_.Path() + "bk/sub/", out_.Path() + "bk/folder"}) {
    for (const bool named : {true, false}) {
      const RArchiveTarget target = ChooseArchiveTarget(wanted, named, true, client_);
      EXPECT_TRUE(target.Path.empty()) << wanted;
      EXPECT_THAT(target.Refusal, ::testing::HasSubstr("names a folder")) << wanted;
    }
  }
  EXPECT_FALSE(fs::exists(out_.Path() + "bk/sub"));
}

}  // namespace
}  // namespace zelvar
