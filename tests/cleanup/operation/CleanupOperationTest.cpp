// The cleanup operation on a scanned demo client with the real 7-Zip library: where the
// archive may go, what a failed or stopped backup leaves, and what the result tells.
#include "cleanup/CleanupOperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

#include "cleanup/CleanupTexts.h"
#include "cleanup/GameFolderFiles.h"
#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "platform/FsPath.h"
#include "platform/SystemTraits.h"
#include "scanner/ModsScaner.h"
#include "tests/support/DemoClientRun.h"
#include "tests/support/OnWindows.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/Undeletable.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders, replaces the file if it exists, and returns its path as
// UTF-8 text, which the tests compare with the paths in the results. The stream is a temporary, so
// it is closed and its bytes are written out before the path is returned.
std::string Write(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return Utf8Path(file);
}

// Scans the demo client before each test, so that a test only shapes a request and hands it to
// Plan or Run. Both read the member `scan`: a test that changes the client on disk afterwards
// works with a scan that no longer matches it, and several tests do so on purpose. A test may also
// replace or extend `scan` itself.
class CleanupOperationTest : public test::TDemoClientRun {
 protected:
  void SetUp() override {
    // Comes first, because the client folder and the context used below belong to the base class.
    TDemoClientRun::SetUp();
    // The switches are set before ScanOptionsFrom reads the settings; set later, they would not
    // reach the scan.
    context.Settings.ConnectToGameServer = false;
    context.Settings.DownloadExtendedList = false;
    context.Settings.SendStatistics = false;
    info = GetWOTInfo(client.ClientDir.string());
    scan = ScanClient(info, ScanOptionsFrom(context.Settings, kEnglish));
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a scan
    // that found something.
    ASSERT_EQ(scan.Code, scFound);
  }

  // Archives the same categories as it deletes; a test that needs them to differ narrows
  // BackupCategories afterwards. ArchiveNamed and OverwriteConfirmed keep their defaults, so the
  // archive path counts as a default name, which gives way to a file already there.
  RCleanupRequest Request(TCategorySet deleted, bool backup) {
    RCleanupRequest r;
    r.Client = info;
    r.Delete = deleted;
    r.Backup = backup;
    r.BackupCategories = deleted;
    r.Archive = t.Path("bak/Backup.zip");
    r.LibraryPath = test::SevenZipForTests();
    return r;
  }

  // Uses a new job control for each run, so a stop requested in one run cannot reach another.
  RCleanupResult Run(const RCleanupRequest& request) {
    TJobControl job;
    return RunCleanup(scan.Mods, request, job);
  }
  // The cleanup with something done between the backup and the deletion.
  RCleanupResult Run(const RCleanupRequest& request, const std::function<void()>& between) {
    TJobControl job;
    RCleanupResult result;
    // The return value decides whether the cleanup goes on. When it is false, neither the callback
    // nor the deletion runs, so tests that use this overload assert Deleted before they judge what
    // the callback led to.
    if (BackUpForCleanup(scan.Mods, request, job, result)) {
      between();
      DeleteForCleanup(scan.Mods, request, job, result);
    }
    return result;
  }
  // Works from the same scan as Run, which is what makes the plan's figures comparable with the
  // result's.
  RCleanupPlan Plan(const RCleanupRequest& request) const { return PlanCleanup(scan.Mods, request); }

  bool InClient(const std::string& relative) const { return fs::exists(client.ClientDir / relative); }

  RWOTInfo info;
  RScanOutcome scan;
};

// Counts matches that do not overlap: the search goes on behind the end of each match, so "aa" is
// found twice in "aaaa". The part must not be empty, since the step would then be zero and the
// loop would not end.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

const TCategorySet kReplaysAndMods = TCategorySet().Add(Category::Replays).Add(Category::Mods);

TEST_F(CleanupOperationTest, ARefusedArchiveTargetLeavesEverythingAsItWas) {
  // The name ends in .zip but the content is plain text, so a refusal has to come from what the
  // file holds.
  const std::string notZip = t.File("bak/notes.zip", "my notes, not an archive");
  const std::string oldZip = t.Path("bak/old.zip");
  // A real archive is made to serve as the existing ZIP. No category is named for deletion, so the
  // client is still whole for the cases below.
  ASSERT_TRUE(Run(Request({}, true)).Backup.Ok);
  fs::rename(t.Path("bak/Backup.zip"), oldZip);
  const auto oldSize = fs::file_size(oldZip);
  // The first three targets are refused although overwriting is confirmed: two are files of the
  // client, one of them reached through "..", and one is no ZIP. The last is a proper ZIP that
  // lacks nothing but the confirmation.
  const struct {
    std::string Target;
    bool Confirmed;
  } cases[] = {
      {(client.ClientDir / "WorldOfTanks.exe").string(), true},
      {(client.ClientDir / "mods/../paths.xml").string(), true},
      {notZip, true},
      {oldZip, false},
  };
  for (const auto& c : cases) {
    RCleanupRequest request = Request(kReplaysAndMods, true);
    request.Archive = c.Target;
    // Marks the path as chosen by the user. Without it a taken name would be passed over for a
    // numbered one instead of being refused.
    request.ArchiveNamed = true;
    request.OverwriteConfirmed = c.Confirmed;
    // The plan has to show the refusal already, before a run is started; the run then has to come
    // to it on its own.
    EXPECT_FALSE(Plan(request).Archive.Refusal.empty()) << c.Target;
    const RCleanupResult result = Run(request);
    EXPECT_FALSE(result.TargetRefusal.empty()) << c.Target;
    EXPECT_TRUE(result.BackupFailed());
    EXPECT_FALSE(result.Deleted);
    // The text shown to the user must carry the reason itself, not just say that the backup
    // failed.
    EXPECT_NE(BackupFailedText(result, true, kEnglish).find(result.TargetRefusal), std::string::npos);
  }
  EXPECT_EQ(test::ReadWholeFile(notZip), "my notes, not an archive");
  EXPECT_EQ(fs::file_size(oldZip), oldSize);
  // A ZIP file begins with the letters PK, so this would reveal an archive written over the
  // program.
  EXPECT_NE(test::ReadWholeFile(client.ClientDir / "WorldOfTanks.exe").substr(0, 2), "PK");
  EXPECT_TRUE(InClient("replays"));
  EXPECT_TRUE(InClient("mods/1.26.1.0"));

  // Confirmed, a ZIP is replaced.
  RCleanupRequest confirmed = Request(kReplaysAndMods, true);
  confirmed.Archive = oldZip;
  // The target is the one refused in the last case above; the confirmation is the difference that
  // now lets it through.
  confirmed.ArchiveNamed = confirmed.OverwriteConfirmed = true;
  const RCleanupResult replaced = Run(confirmed);
  ASSERT_TRUE(replaced.Backup.Ok) << replaced.Backup.Message;
  // A confirmed name is used as given, without a number added.
  EXPECT_EQ(replaced.ArchivePath, oldZip);
  EXPECT_NE(test::RunShellCommand("zipinfo -1 " + test::ShellQuoted(test::JudgePath(oldZip))).Output.find(".wotreplay"),
            std::string::npos);
  EXPECT_FALSE(InClient("replays/r1.wotreplay"));
}

TEST_F(CleanupOperationTest, ADefaultNameNeverReplacesAFile) {
  const std::string first = t.File("bak/Backup.zip", "an earlier backup");
  t.File("bak/Backup_2.zip", "another");
  const RCleanupResult result = Run(Request({}, true));
  ASSERT_TRUE(result.Backup.Ok) << result.Backup.Message;
  // Backup.zip and Backup_2.zip are both taken, so the numbering, which begins at 2, moves on to
  // 3.
  EXPECT_EQ(result.ArchivePath, t.Path("bak/Backup_3.zip"));
  EXPECT_TRUE(fs::exists(result.ArchivePath));
  EXPECT_EQ(test::ReadWholeFile(first), "an earlier backup");
}

// The request's level reaches the archive: 0 stores every file, others compress.
TEST_F(CleanupOperationTest, TheBackupIsWrittenAtTheRequestedLevel) {
  for (const std::uint32_t level : {0u, 7u}) {
    RCleanupRequest request = Request({}, true);
    // Each level gets its own name; with a shared one the second run would find the name taken.
    request.Archive = t.Path("bak/level" + std::to_string(level) + ".zip");
    request.BackupLevel = level;
    const RCleanupResult result = Run(request);
    ASSERT_TRUE(result.Backup.Ok) << result.Backup.Message;
    // The methods of the files (not the folders), one per line.
    const std::string methods =
        test::RunShellCommand("zipinfo " + test::ShellQuoted(test::JudgePath(result.ArchivePath)) +
                              " | awk '$1 ~ /^[-l]/ && NF >= 9 {print $6}' | sort -u")
            .Output;
    // Must hold in both directions. sort -u merges equal methods, so at level 0 the output is the
    // single line "stor" when no file is compressed. At level 7 one compressed file is enough to
    // add another line and make the text differ.
    EXPECT_EQ(methods == "stor\n", level == 0) << level << ": " << methods;
  }
}

TEST_F(CleanupOperationTest, AStoppedBackupLeavesNoFileAndDeletesNothing) {
  TJobControl stopped;
  // The stop is requested before the run starts, so the outcome does not depend on timing.
  // RunCleanup is called directly because Run would make a job control of its own.
  stopped.RequestStop();
  const RCleanupResult result = RunCleanup(scan.Mods, Request(kReplaysAndMods, true), stopped);
  EXPECT_TRUE(result.Stopped());
  EXPECT_FALSE(result.Deleted);
  // The archive's folder may have been made or not; both are accepted. The order of the two checks
  // matters, since is_empty throws for a path that does not exist.
  EXPECT_TRUE(!fs::exists(t.Path("bak")) || fs::is_empty(t.Path("bak")));
  EXPECT_TRUE(InClient("replays"));
  EXPECT_TRUE(InClient("mods/1.26.1.0"));
}

// The question and the summary count the same things: of categories removed whole, the
// files and the folders the scan found are what goes, and both texts say so apart.
TEST_F(CleanupOperationTest, ThePlanAndTheSummaryCountFilesAndFoldersAlike) {
  const RCleanupRequest request = Request(TCategorySet().Add(Category::Mods).Add(Category::Screenshots), false);
  const RCleanupPlan plan = Plan(request);
  // With no folders in the plan, the comparison of folder counts below could pass as 0 against 0
  // and prove nothing.
  ASSERT_GT(plan.Folders, 0);
  const RCleanupResult result = Run(request);
  ASSERT_TRUE(result.Deleted);
  EXPECT_EQ(result.Deletion.Log.RemovedFiles(), static_cast<std::size_t>(plan.Files));
  EXPECT_EQ(result.Deletion.Log.RemovedFolders, static_cast<std::size_t>(plan.Folders));
  const std::string counted =
      TextWith(sFilesAndFolders, kEnglish, {std::to_string(plan.Files), std::to_string(plan.Folders)});
  EXPECT_NE(PlanText(plan, false, kEnglish).find(counted), std::string::npos) << PlanText(plan, false, kEnglish);
  // The counts must follow the first word of the summary directly: if that word has seven letters,
  // the space is at 7 and the counts must start at 8. Counts that appear only further on do not
  // pass.
  EXPECT_EQ(SummaryText(result, false, kEnglish).find(counted), SummaryText(result, false, kEnglish).find(' ') + 1)
      << SummaryText(result, false, kEnglish);
}

TEST_F(CleanupOperationTest, TheResultCountsWhatWentAndNamesWhatStayed) {
  // Everything goes: the freed bytes are the scanned sizes.
  const RCleanupResult all = Run(Request(TCategorySet().Add(Category::Screenshots), false));
  ASSERT_TRUE(all.Deleted);
  EXPECT_FALSE(all.Incomplete());
  EXPECT_EQ(all.BytesFreed, scan.Mods.ScreenshotFiles.Size);
  EXPECT_FALSE(InClient("screenshots"));

  // A replay that cannot be removed stays, is named, and is not counted as freed.
  const RList& replays = scan.Mods.ReplayFiles;
  // Two replays are needed, so that one can stay while at least one other goes.
  ASSERT_GE(replays.Files.Count(), 2);
  const std::string stuck = replays.Files.Paths()[0];
  RCleanupResult some;
  {
    // The file is protected only while this object lives, so the run has to happen inside the
    // block, and its result is declared outside to outlive it.
    test::TUndeletable undeletable(stuck);
    if (!undeletable.Ok()) GTEST_SKIP() << "no way to make a file undeletable here";
    some = Run(Request(TCategorySet().Add(Category::Replays), false));
  }
  ASSERT_TRUE(some.Deleted);
  EXPECT_TRUE(fs::exists(stuck));
  EXPECT_TRUE(some.Incomplete());
  EXPECT_FALSE(some.Deletion.Log.Failed.empty());
  // The stuck file still exists, so its size can be read after the run. With replays of 100 bytes
  // in total and 40 in the stuck one, 60 must be reported.
  EXPECT_EQ(some.BytesFreed, replays.Size - static_cast<std::int64_t>(fs::file_size(stuck)));
  EXPECT_NE(SummaryText(some, false, kEnglish).find(stuck), std::string::npos);
}

TEST_F(CleanupOperationTest, AfterABackupOnlyWhatTheArchiveHoldsGoesOfTheArchivedCategories) {
  RCleanupRequest request = Request(kReplaysAndMods, true);
  request.BackupCategories = TCategorySet().Add(Category::Mods);  // the replays are not archived
  const std::string late = (client.ClientDir / "mods/1.26.1.0/late.wotmod").generic_string();
  // The new file appears once the archive is finished, inside a category that was archived. The
  // tree takes paths relative to its root, hence the conversion.
  const RCleanupResult result =
      Run(request, [&] { t.File(fs::path(late).lexically_relative(t.Path("")).string(), "after the backup"); });
  ASSERT_TRUE(result.Backup.Tested) << result.Backup.Message;
  ASSERT_TRUE(result.Deleted);
  EXPECT_TRUE(fs::exists(late));
  EXPECT_FALSE(InClient("mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"));
  EXPECT_FALSE(InClient("replays/temp.wotreplay"));  // deleted as asked, without an archive
  bool refused = false;
  // A file the archive never held is listed under Refused, unlike one that was archived and then
  // changed, which the next test finds under Failed.
  for (const RRemovalIssue& issue : result.Deletion.Log.Refused) refused = refused || issue.Path == late;
  EXPECT_TRUE(refused);
}

// The seam between the archive's test and the removal: what the game writes there is not
// what the archive holds, so it stays, named, and the run is incomplete.
TEST_F(CleanupOperationTest, AFileChangedAfterItWasArchivedStaysAndTheRestGoes) {
  const fs::path mods = client.ClientDir / "mods/1.26.1.0";
  // This file is left alone after the backup and serves as the control: it must go, or the test
  // could pass with a deletion that removes nothing.
  const std::string same = Write(mods / "same.wotmod", "kept as archived");
  const std::string rewritten = Write(mods / "configs/modslist.json", "{\"enabled\": true}");
  const std::string grown = Write(mods / "big.wotmod", std::string(4096, 'p'));
  const std::string touched = Write(mods / "touched.wotmod", "untouched bytes");
  // The times are set back two hours before the backup, so that a later write gives a clearly
  // different time even where the file system keeps times coarsely.
  for (const std::string& file : {same, rewritten, grown, touched})
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
  RCleanupRequest request = Request(TCategorySet().Add(Category::Mods), true);
  const RCleanupResult result = Run(request, [&] {
    // Both texts are 17 bytes long, so the size alone cannot give the change away.
    Write(rewritten, "{\"enabled\": fals}");  // as many bytes, others
    // Grows the file from 4096 to 1052672 bytes while its beginning stays the same.
    Write(grown, std::string(4096 + (1 << 20), 'p'));
    // Only the time changes here, not a byte, and the file must be kept all the same.
    fs::last_write_time(touched, fs::file_time_type::clock::now());
  });
  ASSERT_TRUE(result.Backup.Tested) << result.Backup.Message;
  ASSERT_TRUE(result.Deleted);
  EXPECT_FALSE(fs::exists(same));
  EXPECT_FALSE(InClient("mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"));
  std::vector<std::string> failed;
  for (const RRemovalIssue& issue : result.Deletion.Log.Failed) {
    EXPECT_EQ(issue.Reason, kReasonChangedSinceBackup) << issue.Path;
    failed.push_back(issue.Path);
  }
  // Both lists are sorted because the test fixes which files failed, not the order in which they
  // were met.
  std::sort(failed.begin(), failed.end());
  std::vector<std::string> changed{rewritten, grown, touched};
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(failed, changed);
  for (const std::string& file : changed) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(result.Incomplete());
  EXPECT_NE(SummaryText(result, false, kEnglish).find(kReasonChangedSinceBackup), std::string::npos);
}

// Names that are legal here but hard for a ZIP: a backslash is left out on its own, with
// its reason, and stays; a line feed and bytes that are not UTF-8 go in and then go.
TEST_F(CleanupOperationTest, AwkwardNamesAreArchivedAndDeletedOrLeftOutOnTheirOwn) {
  ZELVAR_SKIP_ON_WINDOWS(test::on_windows::kNoSuchNames);
  const fs::path mods = client.ClientDir / "mods/1.26.1.0";
  const std::string backslash = Write(mods / "back\\slash.wotmod", "backslash");
  const std::string newline = Write(mods / "new\nline.wotmod", "newline");
  const std::string notUtf8 = Write(mods / "\xCC\xEE\xE4.wotmod", "cp1251");
  const RCleanupResult result = Run(Request(TCategorySet().Add(Category::Mods), true));
  ASSERT_TRUE(result.Backup.Ok) << result.Backup.Message;
  // The whole list is compared, so this also fails if the line feed or the bytes that are not
  // UTF-8 get a file left out.
  EXPECT_EQ(result.Backup.LeftOut, (std::vector<RLeftOut>{{backslash, kReasonBackslashName}}));
  EXPECT_EQ(result.Backup.ArchivedSources.count(newline), 1u);
  EXPECT_EQ(result.Backup.ArchivedSources.count(notUtf8), 1u);
  // A separate program tests the archive, so the odd names must be readable to others than the
  // library that wrote them.
  EXPECT_NE(test::RunShellCommand("unzip -tq " + test::ShellQuoted(test::JudgePath(result.ArchivePath)))
                .Output.find("No errors"),
            std::string::npos);
  ASSERT_TRUE(result.Deleted);
  EXPECT_TRUE(fs::exists(backslash));
  EXPECT_FALSE(fs::exists(newline));
  EXPECT_FALSE(fs::exists(notUtf8));
  // What the backup left out comes back in the deletion's log with the same reason, so the user
  // learns why the file is still there.
  EXPECT_EQ(result.Deletion.Log.Refused, (std::vector<RRemovalIssue>{{backslash, kReasonBackslashName}}));
}

// Someone else removed a replay between the scan and the deletion: it frees nothing of ours.
TEST_F(CleanupOperationTest, TheFreedBytesAreWhatTheRemovalTook) {
  const RList& replays = scan.Mods.ReplayFiles;
  ASSERT_GE(replays.Files.Count(), 2);
  const std::string gone = replays.Files.Paths()[0];
  // The size is read now, because the file no longer exists when the result is checked.
  const auto goneSize = static_cast<std::int64_t>(fs::file_size(gone));
  RCleanupRequest request = Request(TCategorySet().Add(Category::Replays), false);
  // No backup is asked for, yet the first step still has to report success, or the callback and
  // the deletion would both be skipped.
  const RCleanupResult result = Run(request, [&] { fs::remove(gone); });
  ASSERT_TRUE(result.Deleted);
  // A listed file that is already gone is no failure: the aim, its absence, is reached.
  EXPECT_FALSE(result.Incomplete());
  EXPECT_EQ(result.BytesFreed, replays.Size - goneSize);
}

// A list the cap cut is walked again: the backup and the deletion of a category taken
// file by file reach every file of it, not only the listed ones.
TEST_F(CleanupOperationTest, ACappedListIsBackedUpAndDeletedWhole) {
  context.Settings.KeepPreferences = true;  // the cache then goes file by file too
  // This scan runs with the normal cap and gives the full lists against which the cut ones are
  // measured.
  const RScanOutcome whole = ScanClient(info, ScanOptionsFrom(context.Settings, kEnglish));
  ASSERT_EQ(whole.Code, scFound);
  // The cap outlives the scan, so it is put back straight after it and before the assertion, which
  // could leave the test early and pass a cap of 1 on to later tests.
  SetFileListCap(1);
  // Replaces the fixture's scan, so that Plan and Run start from the cut lists.
  scan = ScanClient(info, ScanOptionsFrom(context.Settings, kEnglish));
  SetFileListCap(kFileListCap);
  ASSERT_EQ(scan.Code, scFound);

  TCategorySet categories;
  std::vector<std::string> files;
  for (const Category id : {Category::ExternalMods, Category::GameCache, Category::GameLogs, Category::Replays}) {
    if (id == Category::GameCache && !ThisSystem().WinePrefixes) continue;  // on_windows::kNoGameCache
    // The category's entry holds a pointer to a member, so the same list can be taken from both
    // scans.
    const RList& capped = scan.Mods.*CategoryInfo(id).List;
    const RList& all = whole.Mods.*CategoryInfo(id).List;
    SCOPED_TRACE(capped.Name);
    ASSERT_TRUE(capped.Capped());
    EXPECT_EQ(capped.Files.Count(), 1);
    // The cap shortens what is listed, not what is counted: one path is kept, while the total and
    // the size still cover the full list.
    EXPECT_EQ(capped.Files.Total(), all.Files.Total());
    EXPECT_EQ(capped.Size, all.Size);
    EXPECT_EQ(Plan(Request(TCategorySet().Add(id), false)).Files, all.Files.Total());
    // Taken from the full scan, since the cut list could name just one file of each category.
    for (const std::string& file : all.Files) files.push_back(file);
    categories.Add(id);
  }
  RCleanupRequest request = Request(categories, true);
  // Must match the setting the scan was made with, so that the cache is taken file by file here as
  // well.
  request.KeepPreferences = true;
  const RCleanupResult result = Run(request);
  ASSERT_TRUE(result.Backup.Tested) << result.Backup.Message;
  ASSERT_TRUE(result.Deleted);
  EXPECT_FALSE(result.Incomplete());
  const std::string entries =
      test::RunShellCommand("zipinfo -1 " + test::ShellQuoted(test::JudgePath(result.ArchivePath))).Output;
  for (const std::string& file : files) {
    // symlink_status looks at the link itself. Plain exists follows it, so a leftover link with a
    // missing target would pass as deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    // The line feed ties the name to the end of an entry, so "a.log" is not found in "a.log.old".
    EXPECT_NE(entries.find(fs::path(file).filename().string() + "\n"), std::string::npos) << file;
  }
}

TEST_F(CleanupOperationTest, ThePlanNamesEachCategoryWithItsFilesAndSize) {
  RCleanupRequest request = Request(kReplaysAndMods, true);
  const RCleanupPlan plan = Plan(request);
  ASSERT_EQ(plan.Lines.size(), 2u);
  // The request added the replays first, so the plan does not simply follow the order of adding.
  EXPECT_EQ(plan.Lines[0].Id, Category::Mods);  // in the order of the deletion
  EXPECT_EQ(plan.Lines[1].Files, scan.Mods.ReplayFiles.Files.Count());
  EXPECT_EQ(plan.Size, scan.Mods.ModsFolder.Size + scan.Mods.ReplayFiles.Size);
  EXPECT_EQ(plan.Archive.Path, request.Archive);
  const std::string text = PlanText(plan, false, kEnglish);
  EXPECT_NE(text.find(scan.Mods.ReplayFiles.Name), std::string::npos);
  EXPECT_NE(text.find(request.Archive), std::string::npos);
}

// The launcher's downloads are deleted but never archived: the plan says so on their line,
// and the summary names them with their size, so no one takes them for restorable.
TEST_F(CleanupOperationTest, WhatIsDeletedWithoutABackupIsSaidSo) {
  ASSERT_TRUE(scan.Mods.UpdatesFiles.Found);
  RCleanupRequest request = Request(TCategorySet(kReplaysAndMods).Add(Category::Updates), true);
  // Request has put the updates among the archived categories too; this takes them out again and
  // leaves them in the deletion.
  request.BackupCategories = kReplaysAndMods;
  const RCleanupPlan plan = Plan(request);
  for (const RCleanupPlanLine& line : plan.Lines) EXPECT_EQ(line.BackedUp, line.Id != Category::Updates) << line.Name;
  const std::string planText = PlanText(plan, false, kEnglish);
  // The colon and the space lead to the category's own line in the plan.
  const std::string updatesLine = scan.Mods.UpdatesFiles.Name + ": ";
  const std::size_t at = planText.find(updatesLine);
  ASSERT_NE(at, std::string::npos) << planText;
  // The search is limited to this line, so a mark on another category's line cannot satisfy it. If
  // the line is the last one, find returns npos and substr simply stops at the end of the text.
  EXPECT_NE(planText.substr(at, planText.find('\n', at) - at).find("(not backed up)"), std::string::npos) << planText;
  EXPECT_EQ(Count(planText, "(not backed up)"), 1u) << planText;

  // The dry run comes first, because the real run removes the files that both summaries have to
  // name.
  for (const bool dryRun : {true, false}) {
    request.DryRun = dryRun;
    const RCleanupResult result = Run(request);
    ASSERT_TRUE(result.Deleted);
    ASSERT_EQ(result.NotBackedUp.size(), 1u);
    EXPECT_EQ(result.NotBackedUp[0].Id, Category::Updates);
    const std::string summary = SummaryText(result, dryRun, kEnglish);
    EXPECT_NE(summary.find((dryRun ? "To be deleted without a backup: " : "Deleted without a backup: ") +
                           scan.Mods.UpdatesFiles.Name),
              std::string::npos)
        << summary;
  }
  // With no backup at all the mark would tell nothing apart, so it must vanish although
  // BackupCategories is still filled.
  request.Backup = false;
  EXPECT_EQ(PlanText(Plan(request), false, kEnglish).find("(not backed up)"), std::string::npos);
}

// Lists can be wrong: whatever the request says, a file of res, win32 or win64 goes only
// out of the tested archive. Without one, or with an archive of other categories, it stays,
// refused with its reason; everything else goes as asked.
TEST_F(CleanupOperationTest, AFileOfTheGamesFoldersGoesOnlyOutOfTheTestedArchive) {
  const std::vector<std::string> game = {info.ClientPath + "res/text/lc_messages/menu.mo",
                                         info.ClientPath + "win64/vivoxsdk.dll"};
  // Lies in win64 as well but belongs to the logs, so it shows that an archive frees the files of
  // its own categories and not the others.
  const std::string log = info.ClientPath + "win64/WorldOfTanks.exe.tmp";
  // A reference into the fixture's scan, so the files added below reach the runs.
  RList& external = scan.Mods.ExternalMods;
  ASSERT_TRUE(external.Found);
  for (const std::string& file : game) external.Files.Add(file);  // as a faulty list would call them
  // The control: a file of the same category outside the game's folders, which must go whether or
  // not there is an archive.
  const std::string modPack = info.ClientPath + "ModPack/gui/modpack.xml";
  const TCategorySet deleted = TCategorySet().Add(Category::ExternalMods).Add(Category::GameLogs);
  struct Case {
    const char* what;
    bool backup;
    TCategorySet archived;
    bool dryRun;
    std::vector<std::string> refused;  // with the game files' reason
  };
  // The order matters: the real deletion comes last, since it removes the control file that each
  // case needs. In the second case the log is archived and so is missing from the refused files.
  // The paths are compared in order, with the external mods ahead of the logs.
  const Case cases[] = {
      {"a dry run without a backup", false, {}, true, {game[0], game[1], log}},
      {"an archive of the logs only", true, TCategorySet().Add(Category::GameLogs), true, game},
      {"without a backup", false, {}, false, {game[0], game[1], log}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RCleanupRequest request = Request(deleted, c.backup);
    request.BackupCategories = c.archived;
    request.DryRun = c.dryRun;
    const RCleanupResult result = Run(request);
    ASSERT_TRUE(result.Deleted) << result.Backup.Message;
    std::vector<std::string> refused;
    for (const RRemovalIssue& issue : result.Deletion.Log.Refused)
      if (issue.Reason == kReasonGameFileNotBackedUp) refused.push_back(issue.Path);
    EXPECT_EQ(refused, c.refused);
    for (const std::string& file : game) EXPECT_TRUE(fs::exists(file)) << file;
    // A dry run also lists the file as removed; whether it is still on the disk is what tells the
    // two kinds of run apart.
    const bool gone = std::find(result.Deletion.Log.Removed.begin(), result.Deletion.Log.Removed.end(), modPack) !=
                      result.Deletion.Log.Removed.end();
    EXPECT_TRUE(gone) << "the rest goes as asked";
    EXPECT_EQ(fs::exists(modPack), c.dryRun);
    EXPECT_NE(SummaryText(result, c.dryRun, kEnglish).find(kReasonGameFileNotBackedUp), std::string::npos);
  }
  // The log outlives the three cases, so its absence after the next run is owed to that run.
  EXPECT_TRUE(fs::exists(log));

  // Archived with their category, they go.
  RCleanupRequest archived = Request(deleted, true);
  // The same two categories are deleted as before, but now both are archived, which is the
  // condition under which the game's files may go.
  const RCleanupResult result = Run(archived);
  ASSERT_TRUE(result.Backup.Tested) << result.Backup.Message;
  for (const RRemovalIssue& issue : result.Deletion.Log.Refused) EXPECT_NE(issue.Reason, kReasonGameFileNotBackedUp);
  for (const std::string& file : game) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(log));
  const std::string names =
      test::RunShellCommand("zipinfo -1 " + test::ShellQuoted(test::JudgePath(result.ArchivePath))).Output;
  EXPECT_NE(names.find("vivoxsdk.dll"), std::string::npos) << names;
  EXPECT_NE(names.find("menu.mo"), std::string::npos) << names;
}

// A path into the game's folders is told by its text, in any letter case, and by the real
// folder that holds it when it comes another way.
TEST_F(CleanupOperationTest, TheGamesFoldersAreToldByTextAndByTheirRealFolder) {
  const TGameFolderFiles folders(info);
  // The separator at the end is cut off, so that the paths joined below contain a single slash.
  const std::string root = WithoutTrailingSeparators(info.ClientPath);
  EXPECT_TRUE(folders.Holds(root + "/res/packages/shaders.pkg"));
  EXPECT_TRUE(folders.Holds(root + "/Win64/new.dll"));
  // Names that merely begin like a game folder must not match: "res_mods" and "resources" both
  // start with "res", so the whole folder name has to be compared. The same goes for "win64.txt".
  EXPECT_FALSE(folders.Holds(root + "/res_mods/1.26.1.0/x.pyc"));
  EXPECT_FALSE(folders.Holds(root + "/resources/x"));
  EXPECT_FALSE(folders.Holds(root + "/win64.txt"));
  EXPECT_FALSE(folders.Holds((client.Prefix / "drive_c/Games/WoT_ExternalMods/readme.txt").generic_string()));
  std::error_code linked;
  // Through this link the client's files get paths whose text does not begin with the client's
  // folder, so only the real folder behind them can tell where they belong.
  fs::create_directory_symlink(client.ClientDir, client.Prefix / "drive_c/alias", linked);
  if (linked) GTEST_SKIP() << "no links here: " << linked.message();
  EXPECT_TRUE(folders.Holds((client.Prefix / "drive_c/alias/res/text/x.mo").string()));
  EXPECT_TRUE(folders.Holds((client.Prefix / "drive_c/alias/win32/a/b.dll").string()));
  // Coming through the link is not enough: the real folder is the client's mods folder, which is
  // none of the game's own.
  EXPECT_FALSE(folders.Holds((client.Prefix / "drive_c/alias/mods/x.wotmod").string()));
}

}  // namespace
}  // namespace zelvar
