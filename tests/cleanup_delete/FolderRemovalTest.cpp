/*
 * Checks, on real temporary trees, what folder removal may delete and where it has to stop. A
 * guard is built from the folders to keep and handed to a remover, which also takes a log that the
 * test owns. Each remover test then compares the tree on disk, the log, or both, with what should
 * have gone. A dry run is switched on in the log, so the flag is set before the first call that
 * removes.
 */
#include "cleanup/FolderRemoval.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::TempTree;

namespace fs = std::filesystem;

TEST(RemovalGuardTest, ProtectsTheKeptFoldersAndEveryParentButNotTheirChildren) {
  TempTree t;
  const std::string client = t.Folder("prefix/drive_c/Games/World_of_Tanks");
  TRemovalGuard guard({client});
  EXPECT_TRUE(guard.IsProtected("/"));
  EXPECT_TRUE(guard.IsProtected(client));
  EXPECT_TRUE(guard.IsProtected(t.Path("prefix/drive_c")));
  // The dot, the ".." step and the trailing slash all lead back to the client folder, so a
  // comparison of the raw text would miss it.
  EXPECT_TRUE(guard.IsProtected(t.Path("prefix/drive_c/Games/./World_of_Tanks/../World_of_Tanks/")));
  EXPECT_FALSE(guard.IsProtected(client + "mods"));
  EXPECT_FALSE(guard.IsProtected(t.Path("prefix/drive_c/Other")));
}

TEST(RemovalGuardTest, SeesThroughALinkToAProtectedFolder) {
  TempTree t;
  const std::string client = t.Folder("client");
  fs::create_directory_symlink(t.Path("client"), t.Path("alias"));
  TRemovalGuard guard({client});
  // The alias shares no text with the protected path below the temporary folder; only resolving
  // the link shows that both are one folder.
  EXPECT_TRUE(guard.IsProtected(t.Path("alias")));
}

class RemoverTest : public ::testing::Test {
 protected:
  TempTree t;
  RRemovalLog log;
};

TEST_F(RemoverTest, DeleteFolderTreeRemovesEverythingButFollowsNoLink) {
  t.File("outside/keep.txt");
  t.File("client/mods/1.0/a.wotmod");
  t.File("client/mods/1.0/deep/b.txt");
  fs::create_directory_symlink(t.Path("outside"), t.Path("client/mods/1.0/link"));
  TRemovalGuard guard({t.Path("client")});
  // The second argument spares that one folder, not what lies below it: "client/mods" goes
  // although "client/" is passed here.
  TFolderRemover(guard, log).DeleteFolderTree(t.Path("client/mods/"), t.Path("client/"));
  EXPECT_FALSE(t.Exists("client/mods"));
  EXPECT_TRUE(t.Exists("outside/keep.txt"));
  EXPECT_TRUE(log.Failed.empty());
}

TEST_F(RemoverTest, DeleteFolderTreeOfALinkRemovesOnlyTheLink) {
  t.File("outside/keep.txt");
  fs::create_directory_symlink(t.Path("outside"), t.Path("screens"));
  TRemovalGuard guard({});
  // With a trailing slash, POSIX path lookup goes through the link to its target, so the link has
  // to be recognised in spite of the slash, or keep.txt would be lost.
  TFolderRemover(guard, log).DeleteFolderTree(t.Path("screens/"), "");
  EXPECT_FALSE(t.Exists("screens"));
  EXPECT_TRUE(t.Exists("outside/keep.txt"));
}

TEST_F(RemoverTest, NeverRemovesAProtectedFolderOrTheExceptFolder) {
  t.File("client/WorldOfTanks.exe");
  t.File("home/notes.txt");
  TRemovalGuard guard({t.Path("client"), t.Path("home")});
  TFolderRemover remover(guard, log);
  remover.DeleteFolderTree(t.Path("client/"), "");
  remover.DeleteFolderTree(t.Path("home"), "");
  remover.DeleteFolderTree(t.Path(), "");
  remover.DeleteFolderTree(t.Path("CLIENT/"), t.Path("client/"));
  EXPECT_TRUE(t.Exists("client/WorldOfTanks.exe"));
  EXPECT_TRUE(t.Exists("home/notes.txt"));
  // Four calls give three entries: client, home and the tree's root, which is a parent of both.
  // The fourth path differs from its except folder only in letter case and adds no entry.
  EXPECT_EQ(log.Protected.size(), 3u);
}

TEST_F(RemoverTest, RemoveEmptyFoldersClimbsToTheStopFolderAndNoFurther) {
  const std::string client = t.Folder("client");
  t.Folder("client/a/b/c");
  TRemovalGuard guard({client});
  // The climb takes c, b and a in turn. By then client is empty too, yet it stays.
  TFolderRemover(guard, log).RemoveEmptyFolders(t.Path("client/a/b/c/"), t.Path("client"));
  EXPECT_FALSE(t.Exists("client/a"));
  EXPECT_TRUE(t.Exists("client"));
}

TEST_F(RemoverTest, RemoveEmptyFoldersStopsAtAFolderThatStillHoldsFiles) {
  t.Folder("ext/x/y");
  t.File("ext/x/other.txt");
  TRemovalGuard guard({t.Path("home")});
  TFolderRemover(guard, log).RemoveEmptyFolders(t.Path("ext/x/y"), "");
  EXPECT_FALSE(t.Exists("ext/x/y"));
  EXPECT_TRUE(t.Exists("ext/x/other.txt"));
}

TEST_F(RemoverTest, RemoveEmptyFoldersOutsideTheStopFolderEndsBelowTheProtectedParents) {
  const std::string home = t.Folder("home");
  t.Folder("home/Mods/pack/inner");
  TRemovalGuard guard({home});
  // The stop folder is not above the starting folder, so the climb never meets it. Only the guard
  // ends it, after inner, pack and Mods.
  TFolderRemover(guard, log).RemoveEmptyFolders(t.Path("home/Mods/pack/inner"), t.Path("client"));
  EXPECT_FALSE(t.Exists("home/Mods"));
  EXPECT_TRUE(t.Exists("home"));
}

TEST_F(RemoverTest, DryRunRemovesNothingAndListsWhatWouldGo) {
  t.File("ext/x/a.txt");
  t.File("ext/x/b.txt");
  log.DryRun = true;
  TRemovalGuard guard({t.Path("home")});
  TFolderRemover remover(guard, log);
  remover.DeleteFile(t.Path("ext/x/a.txt"));
  remover.RemoveEmptyFolders(t.Path("ext/x"), t.Path("ext"));
  EXPECT_TRUE(t.Exists("ext/x/a.txt"));
  EXPECT_EQ(log.Removed, std::vector<std::string>{t.Path("ext/x/a.txt")});  // x still holds b.txt
  remover.DeleteFile(t.Path("ext/x/b.txt"));
  // Both files are listed as removed by now, so x counts as empty although they are still on disk.
  remover.RemoveEmptyFolders(t.Path("ext/x"), t.Path("ext"));
  EXPECT_EQ(log.Removed.back(), t.Path("ext/x"));
  EXPECT_TRUE(t.Exists("ext/x/b.txt"));
}

}  // namespace
}  // namespace zelvar
