/*
 * Runs the folder remover and its guard on temporary trees and checks both the disk and the log.
 * The guard decides which paths may go, from the game's world and the folders and files to keep.
 * The remover asks it, walks the tree and records each entry as removed, refused or failed. The
 * log also carries settings in: the dry run, the job, the question to the archive and a hook
 * called after a folder is listed, through which tests change the tree in mid-walk. The last
 * fixture repeats this on several threads.
 */
#include "cleanup/FolderRemoval.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/EntryExamination.h"

#include "tests/support/ShellCommand.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::TempTree;

namespace fs = std::filesystem;

// KeepFiles stays empty here, so a test that needs it fills the bounds itself.
TRemovalGuard GuardOf(TGameWorld world, std::vector<std::string> keep) {
  RRemovalBounds bounds;
  bounds.World = std::move(world);
  bounds.KeepFolders = std::move(keep);
  return TRemovalGuard(bounds);
}

TEST(RemovalGuardTest, ProtectsTheKeptFoldersAndEveryParentButNotTheirChildren) {
  TempTree t;
  const std::string client = t.Folder("prefix/drive_c/Games/World_of_Tanks");
  // The world is empty because IsProtected is asked only about kept folders and their parents.
  const TRemovalGuard guard = GuardOf({}, {client});
  EXPECT_TRUE(guard.IsProtected("/"));
  EXPECT_TRUE(guard.IsProtected(client));
  EXPECT_TRUE(guard.IsProtected(t.Path("prefix/drive_c")));
  // The dots and the trailing slash reduce to the client folder, so another spelling does not get
  // past the guard.
  EXPECT_TRUE(guard.IsProtected(t.Path("prefix/drive_c/Games/./World_of_Tanks/../World_of_Tanks/")));
  // If children were protected too, no mods could ever be deleted.
  EXPECT_FALSE(guard.IsProtected(client + "mods"));
  EXPECT_FALSE(guard.IsProtected(t.Path("prefix/drive_c/Other")));
}

TEST(RemovalGuardTest, SeesThroughALinkToAProtectedFolder) {
  TempTree t;
  const std::string client = t.Folder("client");
  fs::create_directory_symlink(t.Path("client"), t.Path("alias"));
  const TRemovalGuard guard = GuardOf({}, {client});
  // The name alias matches no kept folder as text. It is protected because of where the link
  // leads.
  EXPECT_TRUE(guard.IsProtected(t.Path("alias")));
}

// A tree with a client folder and, beside it, folders that are not the game's.
class RemoverTest : public ::testing::Test {
 protected:
  // The world is the client folder alone, so everything beside it in the tree counts as outside.
  TRemovalGuard Guard(std::vector<std::string> keep = {}) const {
    return GuardOf(TGameWorld({t.Path("client")}, {}), std::move(keep));
  }
  // Removes with a fresh guard, as the delete operation does once per run.
  void DeleteTree(const std::string& relative) {
    const TRemovalGuard guard = Guard({t.Path("client")});
    // The second path is the except folder, which the remover leaves in place even when it is
    // asked to delete it.
    TFolderRemover(guard, log).DeleteFolderTree(t.Path(relative), t.Path("client/"));
  }
  void DeleteFile(const std::string& relative) {
    const TRemovalGuard guard = Guard({t.Path("client")});
    TFolderRemover(guard, log).DeleteFile(t.Path(relative));
  }
  std::vector<std::string> FailedPaths() const {
    std::vector<std::string> paths;
    for (const RRemovalIssue& issue : log.Failed) paths.push_back(issue.Path);
    return paths;
  }

  TempTree t;
  // Shared by all calls of a test, so entries add up across them. Hooks and settings must be
  // placed here before the removal starts.
  RRemovalLog log;
};

TEST_F(RemoverTest, DeleteFolderTreeRemovesEverythingButFollowsNoLink) {
  t.File("outside/keep.txt");
  t.File("client/mods/1.0/a.wotmod");
  t.File("client/mods/1.0/deep/b.txt");
  t.File("client/mods/1.0/.hidden/c.txt");
  fs::create_directory_symlink(t.Path("outside"), t.Path("client/mods/1.0/link"));
  fs::create_symlink(t.Path("outside/keep.txt"), t.Path("client/mods/1.0/file-link"));
  DeleteTree("client/mods/");
  EXPECT_FALSE(t.Exists("client/mods"));
  EXPECT_TRUE(t.Exists("outside/keep.txt"));
  EXPECT_TRUE(log.Failed.empty());
  // Contents go before the folder that holds them, so the top folder is logged last.
  EXPECT_EQ(log.Removed.back(), t.Path("client/mods"));
  // The nine are a.wotmod, deep/b.txt, .hidden/c.txt, the two links, and the folders deep,
  // .hidden, 1.0 and mods.
  EXPECT_EQ(log.Removed.size(), 9u);  // four files, two links, three folders
}

TEST_F(RemoverTest, DeleteFolderTreeOfALinkRemovesOnlyTheLink) {
  t.File("outside/keep.txt");
  t.Link(t.Path("outside"), "client/screenshots");
  // The system follows a link when its path ends in a slash. The remover has to look at the name
  // without it to see the link itself.
  DeleteTree("client/screenshots/");
  EXPECT_FALSE(t.Exists("client/screenshots"));
  EXPECT_TRUE(t.Exists("outside/keep.txt"));
}

// The folder is swapped for a link to an outside folder after its parent was listed,
// before the walk opens it: the walk must notice and leave the outside folder alone.
TEST_F(RemoverTest, AFolderSwappedForALinkAfterTheListingLeadsNowhere) {
  t.File("outside/secret.txt");
  t.File("outside/deep/key");
  t.File("client/mods/ModPack/gui/a.swf");
  t.File("client/mods/ModPack/z.txt");
  // The hook gets the folder without a trailing slash and runs for every folder listed, so it acts
  // on ModPack alone.
  log.AfterListing = [this](const std::string& folder) {
    if (folder != t.Path("client/mods/ModPack")) return;
    // The real folder is moved away and not deleted, so its file can show later that the walk did
    // not follow it either.
    fs::rename(t.Path("client/mods/ModPack/gui"), t.Path("gui-moved"));
    fs::create_directory_symlink(t.Path("outside"), t.Path("client/mods/ModPack/gui"));
  };
  DeleteTree("client/mods/");
  EXPECT_TRUE(t.Exists("outside/secret.txt"));
  EXPECT_TRUE(t.Exists("outside/deep/key"));
  EXPECT_TRUE(t.Exists("gui-moved/a.swf"));
  // One changed entry does not end the walk, and its neighbour is still removed.
  EXPECT_FALSE(t.Exists("client/mods/ModPack/z.txt"));
  // Only the changed entry is a failure. ModPack and mods remain because they are not empty, and
  // that is not reported.
  EXPECT_EQ(log.Failed, (std::vector<RRemovalIssue>{{t.Path("client/mods/ModPack/gui"), kReasonChanged}}));
  EXPECT_TRUE(t.Exists("client/mods/ModPack/gui"));  // the link stays: its folder is not empty
}

TEST_F(RemoverTest, AFolderSwappedForAnotherFolderAfterTheListingIsNotEntered) {
  t.File("elsewhere/kept.txt");
  t.File("client/screenshots/sub/s.png");
  log.AfterListing = [this](const std::string& folder) {
    if (folder != t.Path("client/screenshots")) return;
    fs::rename(t.Path("client/screenshots/sub"), t.Path("sub-moved"));
    // What stands here now is a real folder, so looking for links would not reveal the swap. The
    // walk has to compare it with the folder it listed.
    fs::rename(t.Path("elsewhere"), t.Path("client/screenshots/sub"));
  };
  DeleteTree("client/screenshots/");
  EXPECT_TRUE(t.Exists("client/screenshots/sub/kept.txt"));
  EXPECT_EQ(FailedPaths(), std::vector<std::string>{t.Path("client/screenshots/sub")});
}

TEST_F(RemoverTest, AListedFileIsReachedThroughNoLink) {
  t.File("outside/logs/old.log");
  t.Link(t.Path("outside/logs"), "client/logs");
  t.File("client/real/new.log");
  // The path reads as if it were inside the client, but its folder is really outside. It is judged
  // by the real place and refused, not counted as failed.
  DeleteFile("client/logs/old.log");
  DeleteFile("client/real/new.log");
  EXPECT_TRUE(t.Exists("outside/logs/old.log"));
  EXPECT_FALSE(t.Exists("client/real/new.log"));
  EXPECT_EQ(log.Refused, (std::vector<RRemovalIssue>{{t.Path("client/logs/old.log"), kReasonOutside}}));
}

// A list removed folder by folder: each file is still judged by itself (its folder's real
// place, its name, the keep rule, what stands there now), only the folder is opened once.
TEST_F(RemoverTest, AListOfFilesIsJudgedFileByFileThroughItsFoldersOpenedOnce) {
  t.File("outside/logs/old.log");
  t.Link(t.Path("outside/logs"), "client/logs");
  t.File("client/cache/a.json");
  t.File("client/cache/kept.json");
  t.Folder("client/cache/now-a-folder");
  t.File("client/cache/sub/b.json");
  t.File("client/cache/c.json");
  t.File("client/WorldOfTanks.exe");
  TFilesList files;
  // The order matters: c.json comes after a file from sub, so the walk returns to a folder it has
  // left. gone.json was never created, and the last path leaves the client through two dots.
  for (const char* file : {"client/cache/a.json", "client/cache/kept.json", "client/cache/now-a-folder",
                           "client/logs/old.log", "client/cache/sub/b.json", "client/cache/c.json",
                           "client/cache/gone.json", "client/WorldOfTanks.exe", "client/../outside/logs/old.log"})
    files.Add(t.Path(file));
  RRemovalBounds bounds;
  bounds.World = TGameWorld({t.Path("client")}, {});
  bounds.KeepFolders = {t.Path("client")};
  bounds.KeepFiles = {t.Path("client/WorldOfTanks.exe")};
  const TRemovalGuard guard(bounds);
  // The function answers true for a file to keep. Such a file is skipped without an entry in the
  // log.
  TFolderRemover(guard, log).DeleteFiles(files, [](const std::string& file) { return file.ends_with("kept.json"); });
  for (const char* gone : {"client/cache/a.json", "client/cache/sub/b.json", "client/cache/c.json"})
    EXPECT_FALSE(t.Exists(gone)) << gone;
  for (const char* stays :
       {"client/cache/kept.json", "client/cache/now-a-folder", "outside/logs/old.log", "client/WorldOfTanks.exe"})
    EXPECT_TRUE(t.Exists(stays)) << stays;
  // Removed files are logged in the order of the list.
  EXPECT_EQ(log.Removed, (std::vector<std::string>{t.Path("client/cache/a.json"), t.Path("client/cache/sub/b.json"),
                                                   t.Path("client/cache/c.json")}));
  // The path through the link keeps the name it was given, while the one with two dots is shown in
  // its short form.
  EXPECT_EQ(log.Refused, (std::vector<RRemovalIssue>{{t.Path("client/logs/old.log"), kReasonOutside},
                                                     {t.Path("client/WorldOfTanks.exe"), kReasonKeptFile},
                                                     {t.Path("outside/logs/old.log"), kReasonOutside}}));
  // A file already gone and a folder standing where a file was listed are both passed over without
  // a failure.
  EXPECT_TRUE(log.Failed.empty());
}

TEST_F(RemoverTest, NothingOutsideTheGameWorldIsRemoved) {
  t.File("home/.ssh/id_rsa");
  t.File("client/mods/x.wotmod");
  DeleteTree("home/.ssh");
  // This path and the next begin with the client's name and leave it through two dots, so
  // comparing the start of the text would let them through.
  DeleteTree("client/../home/.ssh");
  DeleteFile("client/mods/../../home/.ssh/id_rsa");
  EXPECT_TRUE(t.Exists("home/.ssh/id_rsa"));
  ASSERT_EQ(log.Refused.size(), 3u);
  for (const RRemovalIssue& refused : log.Refused) {
    EXPECT_EQ(refused.Reason, kReasonOutside);
    EXPECT_EQ(refused.Path.find(".."), std::string::npos) << refused.Path;  // shown normalised
  }
}

TEST_F(RemoverTest, NeverRemovesAProtectedFolderOrTheExceptFolder) {
  t.File("client/WorldOfTanks.exe");
  t.File("client/home/notes.txt");
  const TRemovalGuard guard = Guard({t.Path("client"), t.Path("client/home")});
  TFolderRemover remover(guard, log);
  // The except folder is empty in the first two calls, so it must be the guard that refuses.
  remover.DeleteFolderTree(t.Path("client/"), "");
  remover.DeleteFolderTree(t.Path("client/home"), "");
  // This names the except folder in other letters. It is passed over without a refusal, so the log
  // holds two and not three.
  remover.DeleteFolderTree(t.Path("CLIENT/"), t.Path("client/"));
  EXPECT_TRUE(t.Exists("client/WorldOfTanks.exe"));
  EXPECT_TRUE(t.Exists("client/home/notes.txt"));
  EXPECT_EQ(log.Refused, (std::vector<RRemovalIssue>{{t.Path("client"), kReasonProtected},
                                                     {t.Path("client/home"), kReasonProtected}}));
}

TEST_F(RemoverTest, WhatTheBackupLacksStaysAndSoDoesItsFolder) {
  t.File("client/mods/a/in.wotmod");
  t.File("client/mods/a/out.wotmod");
  t.File("client/mods/b/in.txt");
  // Only names starting with "in." are in the imagined backup. A default word lets a file go, and
  // Keep leaves it with a refusal.
  log.Archived = [](const std::string& path) {
    return path.find("/in.") != std::string::npos ? RArchiveWord{} : RArchiveWord{RArchiveWord::Verdict::Keep, {}, {}};
  };
  DeleteTree("client/mods");
  EXPECT_TRUE(t.Exists("client/mods/a/out.wotmod"));
  EXPECT_FALSE(t.Exists("client/mods/a/in.wotmod"));
  // Folder b became empty and went. Folder a stays for the file in it, which is not a failure.
  EXPECT_FALSE(t.Exists("client/mods/b"));
  EXPECT_EQ(log.Refused, (std::vector<RRemovalIssue>{{t.Path("client/mods/a/out.wotmod"), kReasonNotInBackup}}));
  EXPECT_TRUE(log.Failed.empty());
}

// The archive vouches for each file as it was read; between the archive's test and the
// removal the game writes some of them again. Only what is still the archived version goes.
TEST_F(RemoverTest, AFileChangedSinceTheBackupStaysAndIsReported) {
  const char* names[] = {"same.txt", "rewritten.json", "grown.pkg", "touched.xml", "replaced.txt"};
  std::unordered_map<std::string, RFileIdentity> archived;
  for (const char* name : names) {
    const std::string path = t.File(std::string("client/mods/1.0/") + name, "old bytes");
    // Well in the past, so that a write now is a new modification time on any clock.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    REntryFacts facts;
    std::string reason;
    ASSERT_EQ(InspectEntry(path, facts, reason), EntryStatus::Ok) << reason;
    // Taken after the time was set back, so the stored identity is that of the file as it stands
    // before the walk.
    archived[path] = facts.Identity;
  }
  log.Archived = [&](const std::string& path) {
    const auto found = archived.find(path);
    // GoIfSame hands over the archived identity, and the remover compares it with the file at the
    // moment of removal. A path that was not archived stays.
    return found == archived.end() ? RArchiveWord{RArchiveWord::Verdict::Keep, {}, {}}
                                   : RArchiveWord{RArchiveWord::Verdict::GoIfSame, found->second, {}};
  };
  log.AfterListing = [this](const std::string& folder) {
    // The hook also runs for client/mods, which is listed first. The changes must wait until the
    // files themselves have been listed.
    if (folder != t.Path("client/mods/1.0")) return;
    // Both texts have 9 bytes, so the size alone would not show the change.
    t.File("client/mods/1.0/rewritten.json", "new bytes");  // as many bytes as before
    t.File("client/mods/1.0/grown.pkg", "old bytes and a megabyte more");
    fs::last_write_time(t.Path("client/mods/1.0/touched.xml"), fs::file_time_type::clock::now());
    t.File("replacement", "old bytes");
    // The replacement gets the same bytes, size and modification time as the file it replaces.
    // Only the fact that it is another file on disk gives it away. The time is copied before the
    // rename, while the old file is still there to read it from.
    fs::last_write_time(t.Path("replacement"), fs::last_write_time(t.Path("client/mods/1.0/replaced.txt")));
    fs::rename(t.Path("replacement"), t.Path("client/mods/1.0/replaced.txt"));
  };
  DeleteTree("client/mods");
  EXPECT_FALSE(t.Exists("client/mods/1.0/same.txt"));
  std::vector<RRemovalIssue> expected;
  for (const char* name : {"grown.pkg", "replaced.txt", "rewritten.json", "touched.xml"}) {
    EXPECT_TRUE(t.Exists(std::string("client/mods/1.0/") + name)) << name;
    expected.push_back({t.Path(std::string("client/mods/1.0/") + name), kReasonChangedSinceBackup});
  }
  std::vector<RRemovalIssue> failed = log.Failed;
  // A folder lists its files in no fixed order, so the failures are sorted by path before they are
  // compared.
  std::sort(failed.begin(), failed.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
  EXPECT_EQ(failed, expected);
  EXPECT_TRUE(log.Refused.empty());
  // Only same.txt went, so the sum is 9 bytes.
  EXPECT_EQ(log.RemovedBytes, std::string("old bytes").size());
}

// An ordinary user cannot empty a folder without write access. Tests may run as root,
// who can: the removal then runs in a child that gives up root first.
TEST_F(RemoverTest, AnEntryTheSystemRefusesIsReportedWithItsReason) {
  t.File("client/replays/keep/r.wotreplay");
  t.File("client/replays/free.wotreplay");
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0 && nobody == nullptr) GTEST_SKIP() << "no unprivileged user";
  if (geteuid() == 0) {
    // The tree is handed to the unprivileged user, since otherwise the child could not remove even
    // what it should. lchown below changes links themselves and not what they point to.
    ASSERT_EQ(chown(t.Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const auto& entry : fs::recursive_directory_iterator(t.Path()))
      ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  // Read and execute let the walk list and enter the folder, but removing an entry needs write
  // access to the folder that holds it.
  fs::permissions(t.Path("client/replays/keep"), fs::perms::owner_read | fs::perms::owner_exec);
  auto run = [&] {
    // The group is given up first, because a process that has dropped its user may no longer
    // change it. Exit code 2 tells this failure from a wrong removal.
    if (geteuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(2);
    DeleteTree("client/replays");
    const bool reported =
        log.Failed == std::vector<RRemovalIssue>{{t.Path("client/replays/keep/r.wotreplay"), "permission denied"}};
    const bool rest = !fs::exists(t.Path("client/replays/free.wotreplay")) && fs::exists(t.Path("client/replays/keep"));
    // The child's log is lost to the parent, so the checks are made here and passed on as the exit
    // code. _exit also skips the destructors, so the child does not clear away the tree the parent
    // still owns.
    _exit(reported && rest ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// An immutable file stays even for root; setting the flag needs root and a file system
// that has it.
TEST_F(RemoverTest, AnImmutableFileStaysAndIsReportedWithItsReason) {
  const std::string locked = t.File("client/logs/locked.log");
  t.File("client/logs/free.log");
  // The skip covers a missing tool and missing rights as well as a file system without the flag.
  if (test::RunShellCommand("chattr +i " + test::ShellQuoted(locked) + " 2>/dev/null").ExitCode != 0)
    GTEST_SKIP() << "the immutable flag cannot be set here";
  DeleteTree("client/logs");
  // Cleared before the checks, or the temporary tree could not be deleted at the end.
  test::RunShellCommand("chattr -i " + test::ShellQuoted(locked));
  // This is another system error than the "permission denied" of a folder without write access,
  // and the log keeps them apart.
  EXPECT_EQ(log.Failed, (std::vector<RRemovalIssue>{{locked, "operation not permitted"}}));
  EXPECT_TRUE(t.Exists("client/logs/locked.log"));
  EXPECT_FALSE(t.Exists("client/logs/free.log"));
}

TEST_F(RemoverTest, RemoveEmptyFoldersClimbsToTheStopFolderAndNoFurther) {
  const std::string client = t.Folder("client");
  t.Folder("client/a/b/c");
  const TRemovalGuard guard = Guard({client});
  // c, b and a go in turn, each being empty once its child is gone. The stop folder is recognised
  // although one path ends in a slash and the other does not.
  TFolderRemover(guard, log).RemoveEmptyFolders(t.Path("client/a/b/c/"), t.Path("client"));
  EXPECT_FALSE(t.Exists("client/a"));
  EXPECT_TRUE(t.Exists("client"));
}

TEST_F(RemoverTest, RemoveEmptyFoldersStopsAtAFolderThatStillHoldsFiles) {
  t.Folder("client/ext/x/y");
  t.File("client/ext/x/other.txt");
  const TRemovalGuard guard = Guard();
  // There is no stop folder and no kept folder here, so other.txt alone ends the climb. Meeting a
  // folder that is not empty is its normal end and no failure.
  TFolderRemover(guard, log).RemoveEmptyFolders(t.Path("client/ext/x/y"), "");
  EXPECT_FALSE(t.Exists("client/ext/x/y"));
  EXPECT_TRUE(t.Exists("client/ext/x/other.txt"));
  EXPECT_TRUE(log.Failed.empty());
}

TEST_F(RemoverTest, RemoveEmptyFoldersEndsBelowTheProtectedParents) {
  const std::string home = t.Folder("client/home");
  t.Folder("client/home/Mods/pack/inner");
  const TRemovalGuard guard = Guard({home});
  // The stop folder is not on the way up, so the guard has to end the climb at home.
  TFolderRemover(guard, log).RemoveEmptyFolders(t.Path("client/home/Mods/pack/inner"), t.Path("other"));
  EXPECT_FALSE(t.Exists("client/home/Mods"));
  EXPECT_TRUE(t.Exists("client/home"));
}

TEST_F(RemoverTest, DryRunRemovesNothingAndListsWhatWouldGo) {
  t.File("client/ext/x/a.txt");
  t.File("client/ext/x/b.txt");
  t.File("client/tree/sub/c.txt");
  log.DryRun = true;
  const TRemovalGuard guard = Guard();
  TFolderRemover remover(guard, log);
  remover.DeleteFile(t.Path("client/ext/x/a.txt"));
  // In a dry run a folder counts as empty when all it holds is already logged as removed. Here
  // b.txt is not, so x stays out of the log.
  remover.RemoveEmptyFolders(t.Path("client/ext/x"), t.Path("client/ext"));
  EXPECT_TRUE(t.Exists("client/ext/x/a.txt"));
  EXPECT_EQ(log.Removed, std::vector<std::string>{t.Path("client/ext/x/a.txt")});  // x still holds b.txt
  remover.DeleteFile(t.Path("client/ext/x/b.txt"));
  // Both files are logged now, so x counts as empty although they are still on disk.
  remover.RemoveEmptyFolders(t.Path("client/ext/x"), t.Path("client/ext"));
  EXPECT_EQ(log.Removed.back(), t.Path("client/ext/x"));
  EXPECT_TRUE(t.Exists("client/ext/x/b.txt"));
  remover.DeleteFolderTree(t.Path("client/tree"), "");
  EXPECT_EQ(log.Removed.back(), t.Path("client/tree"));
  EXPECT_TRUE(t.Exists("client/tree/sub/c.txt"));
}

// A tree of many folders, made the same under two names: one removed on one thread, the
// other on several; a link and files the archive lacks among them.
class ThreadedRemoverTest : public RemoverTest {
 protected:
  // Makes 3 sets of 9 packs with 4 files each, 108 files of which 27 end in .keep. Two loose files
  // and one link are added at different depths.
  void MakeTree(const std::string& top) {
    for (int set = 0; set < 3; ++set)
      for (int pack = 0; pack < 9; ++pack)
        for (int file = 0; file < 4; ++file)
          t.File(top + "/v/set_" + std::to_string(set) + "/pack_" + std::to_string(pack) + "/f" + std::to_string(file) +
                 (file == 3 ? ".keep" : ".dat"));
    t.File(top + "/top.txt");
    t.File(top + "/v/set_1/loose.txt");
    t.Link(t.Path("outside"), top + "/v/set_0/pack_4/link");
  }
  // Uses a log of its own, so two runs can be compared. A listedFiles of 0 keeps the removal on
  // one thread, while a large number spreads it over several.
  RRemovalLog Remove(const std::string& top, std::int64_t listedFiles) {
    RRemovalLog removal;
    // Not safe on several threads by itself, as the caller's own functions need not be.
    removal.Archived = [this](const std::string& path) {
      // The list grows without a lock, so the remover must make these calls one at a time even
      // when it works on several threads.
      asked.push_back(path);
      return path.ends_with(".keep") ? RArchiveWord{RArchiveWord::Verdict::Keep, {}, {}} : RArchiveWord{};
    };
    const TRemovalGuard guard = Guard({t.Path("client")});
    TFolderRemover(guard, removal).DeleteFolderTree(t.Path(top), "", listedFiles);
    return removal;
  }
  static std::vector<std::string> Renamed(std::vector<std::string> paths, const std::string& from,
                                          const std::string& to) {
    // Each path must contain the old name, as replace throws when find has no result. Only the
    // first match is changed.
    for (std::string& path : paths) path.replace(path.find(from), from.size(), to);
    return paths;
  }
  std::vector<std::string> asked;
};

TEST_F(ThreadedRemoverTest, ABigTreeOnSeveralThreadsIsLoggedAsOneThreadLogsIt) {
  t.File("outside/secret.txt");
  MakeTree("client/one");
  MakeTree("client/many");
  const RRemovalLog one = Remove("client/one", 0);
  std::vector<std::string> askedOne = Renamed(std::move(asked), "client/one", "client/many");
  // A list that was moved from is in no particular state, so it is emptied before the second run
  // fills it.
  asked.clear();
  const RRemovalLog many = Remove("client/many", 1 << 20);
  // Threads ask in any order, so only the set of questions is compared. The removed paths below
  // are compared unsorted, because the log must have the same order either way.
  std::sort(askedOne.begin(), askedOne.end());
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, askedOne);
  EXPECT_TRUE(t.Exists("outside/secret.txt"));
  EXPECT_TRUE(t.Exists("client/many/v/set_1/pack_8/f3.keep"));
  EXPECT_FALSE(t.Exists("client/many/v/set_1/pack_8/f0.dat"));
  EXPECT_FALSE(t.Exists("client/many/v/set_0/pack_4/link"));
  EXPECT_EQ(many.Removed, Renamed(one.Removed, "client/one", "client/many"));
  ASSERT_EQ(many.Refused.size(), one.Refused.size());
  for (std::size_t i = 0; i < one.Refused.size(); ++i)
    EXPECT_EQ(many.Refused[i],
              (RRemovalIssue{Renamed({one.Refused[i].Path}, "client/one", "client/many")[0], one.Refused[i].Reason}));
  // One .keep file in each of the 27 packs.
  EXPECT_EQ(many.Refused.size(), 3u * 9u);  // what the archive lacks
  EXPECT_TRUE(many.Failed.empty());
  EXPECT_FALSE(many.Stopped);
}

// The seam runs on the thread that lists the folder: a folder swapped for a link, or for
// another folder, inside a subtree is still never entered.
TEST_F(ThreadedRemoverTest, FoldersSwappedInsideTheSubtreesLeadNowhere) {
  t.File("outside/secret.txt");
  t.File("elsewhere/kept.txt");
  MakeTree("client/many");
  t.File("client/many/v/set_0/pack_2/sub/a.txt");
  t.File("client/many/v/set_1/pack_5/sub/b.txt");
  std::mutex seam;
  // The hook may run on several threads at once, so it takes the lock itself.
  log.AfterListing = [this, &seam](const std::string& folder) {
    const std::lock_guard<std::mutex> lock(seam);
    if (folder == t.Path("client/many/v/set_0/pack_2")) {
      fs::rename(t.Path("client/many/v/set_0/pack_2/sub"), t.Path("sub-moved"));
      fs::create_directory_symlink(t.Path("outside"), t.Path("client/many/v/set_0/pack_2/sub"));
    }
    if (folder == t.Path("client/many/v/set_1/pack_5")) {
      fs::rename(t.Path("client/many/v/set_1/pack_5/sub"), t.Path("sub-moved-too"));
      fs::rename(t.Path("elsewhere"), t.Path("client/many/v/set_1/pack_5/sub"));
    }
  };
  const TRemovalGuard guard = Guard({t.Path("client")});
  TFolderRemover(guard, log).DeleteFolderTree(t.Path("client/many"), "", 1 << 20);
  EXPECT_TRUE(t.Exists("outside/secret.txt"));
  EXPECT_TRUE(t.Exists("sub-moved/a.txt"));
  EXPECT_TRUE(t.Exists("client/many/v/set_1/pack_5/sub/kept.txt"));
  // This log has no question to an archive, so the .keep files go too and the untouched set
  // disappears completely.
  EXPECT_FALSE(t.Exists("client/many/v/set_2"));
  // The order is that of the tree, whichever thread met its folder first.
  EXPECT_EQ(FailedPaths(), (std::vector<std::string>{t.Path("client/many/v/set_0/pack_2/sub"),
                                                     t.Path("client/many/v/set_1/pack_5/sub")}));
}

// A stop ends every thread between two entries; the count the job shows only grows and
// ends at the files and links the log holds.
TEST_F(ThreadedRemoverTest, AStopEndsEveryThreadAndTheCountStaysTrue) {
  MakeTree("client/many");
  TJobControl job;
  log.Job = &job;
  std::mutex seam;
  std::vector<std::uint64_t> counts;
  // Listed on every thread: the stop comes from whichever lists the eighth folder.
  log.AfterListing = [&](const std::string&) {
    const std::lock_guard<std::mutex> lock(seam);
    // The count is read under the lock, so the list has the order in which the readings were made.
    counts.push_back(job.Snapshot().Done);
    // The tree has 32 folders, so at the eighth there is still work left and v cannot be gone.
    // Testing for exactly 8 requests the stop once.
    if (counts.size() == 8) job.RequestStop();
  };
  const TRemovalGuard guard = Guard({t.Path("client")});
  TFolderRemover(guard, log).DeleteFolderTree(t.Path("client/many"), "", 1 << 20);
  EXPECT_TRUE(log.Stopped);
  EXPECT_TRUE(t.Exists("client/many/v"));
  ASSERT_FALSE(counts.empty());
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  // The log also holds folders. RemovedFiles leaves them out, as the job's count does.
  EXPECT_EQ(job.Snapshot().Done, log.RemovedFiles());
  std::size_t gone = 0;
  // Looks at the entry itself without following it. The link in this tree points to a folder that
  // does not exist here, so a check through it would call it gone even if it were still there.
  for (const std::string& path : log.Removed) gone += fs::exists(fs::symlink_status(path)) ? 0 : 1;
  EXPECT_EQ(gone, log.Removed.size());  // each entry logged is gone
}

}  // namespace
}  // namespace zelvar
