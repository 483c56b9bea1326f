/*
 * Builds small real folder trees, runs the walkers over them and checks the file lists, folder
 * lists and byte totals that come back. The walkers append to lists the caller passes in, so a
 * test either starts with fresh lists or counts on what they already hold. A folder comes after
 * its contents, but the order of siblings is up to the file system, so most fixed expectations
 * ignore it. The thread count, the folder-open observer and the descriptor limit outlast a single
 * call, so the tests that change them put them back.
 */
#include "scanner/FolderWalkers.h"

#include "ScanFixture.h"
#include "platform/TemporaryName.h"
#include "tests/support/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include <sys/resource.h>
#include <unistd.h>

namespace zelvar {
namespace {

using test::TempTree;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Holds the three outputs a walker fills by reference. A test that needs a cap sets MaxCount on
// the lists before the walk starts.
struct Collected {
  TFilesList Files;
  TFilesList Folders;
  std::int64_t Size = 0;
};

// Cuts the tree's root off each path, so expectations read "mods/a.wotmod" and not an absolute
// path. It cuts by length alone and does not compare the prefix: a path outside the tree gives a
// meaningless remainder, and one shorter than the root makes substr throw.
std::vector<std::string> Relative(const TFilesList& list, const TempTree& tree) {
  std::vector<std::string> result;
  for (const std::string& path : list) result.push_back(path.substr(tree.Path().size()));
  return result;
}

// Returns items.size() for an item that is not there, which is larger than any real index.
// EXPECT_LT on two results therefore means "listed before" only when both items are known to be in
// the list.
std::size_t IndexOf(const std::vector<std::string>& items, const std::string& item) {
  return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

TEST(FolderWalk, ListsEveryFileAndEachFolderAfterEverythingBelowIt) {
  TempTree tree;
  tree.File("mods/a.wotmod", "12345");
  tree.File("mods/1.0/b.wotmod", "123");
  tree.File("mods/1.0/deep/er/c.txt", "1");
  tree.Folder("mods/empty");
  Collected c;
  // The path has no trailing separator, yet the folder is expected as "mods/": the walker adds the
  // separator itself.
  ScanFolder(tree.Path("mods"), c.Files, c.Folders, c.Size);

  EXPECT_THAT(Relative(c.Files, tree),
              UnorderedElementsAre("mods/a.wotmod", "mods/1.0/b.wotmod", "mods/1.0/deep/er/c.txt"));
  // 5 + 3 + 1 bytes from the three files; folders add nothing.
  EXPECT_EQ(c.Size, 9);
  const std::vector<std::string> folders = Relative(c.Folders, tree);
  EXPECT_THAT(folders,
              UnorderedElementsAre("mods/", "mods/1.0/", "mods/1.0/deep/", "mods/1.0/deep/er/", "mods/empty/"));
  // A folder can be removed only once it is empty, so a deletion in list order needs children
  // first and the start folder last. Where mods/empty/ falls among its siblings is left open.
  EXPECT_EQ(folders.back(), "mods/");
  EXPECT_LT(IndexOf(folders, "mods/1.0/deep/er/"), IndexOf(folders, "mods/1.0/deep/"));
  EXPECT_LT(IndexOf(folders, "mods/1.0/deep/"), IndexOf(folders, "mods/1.0/"));
}

TEST(FolderWalk, MissingOrEmptyFolderIsListedAsAFolderOnly) {
  TempTree tree;
  tree.Folder("mods");
  Collected c;
  ScanFolder(tree.Path("mods/"), c.Files, c.Folders, c.Size);
  // screenshots/ was never created. The same lists are passed again, so its entry must land behind
  // "mods/" and not replace it.
  ScanImageFiles(tree.Path("screenshots/"), c.Files, c.Folders, c.Size);
  EXPECT_THAT(Relative(c.Files, tree), IsEmpty());
  EXPECT_THAT(Relative(c.Folders, tree), ElementsAre("mods/", "screenshots/"));
}

// An empty path must not become "/": the lists feed the deletion. Full lists after one
// entry stop a walk that went there at once.
TEST(FolderWalk, AnEmptyPathWalksNothing) {
  Collected c;
  c.Files.MaxCount = 1;
  c.Folders.MaxCount = 1;
  // Follow is asked for here, so a refusal to enter a linked start folder cannot be what keeps the
  // walk out.
  ScanFolder("", c.Files, c.Folders, c.Size, StartLink::Follow);
  ScanLogFiles("", c.Files, c.Folders, c.Size, StartLink::Follow);
  EXPECT_THAT(c.Files.Paths(), IsEmpty());
  EXPECT_THAT(c.Folders.Paths(), IsEmpty());
  EXPECT_EQ(c.Size, 0);
}

// A link in mods/ to a folder outside: listed as a file (so it is removed as a link) and
// never entered, so nothing outside can be listed for deletion.
TEST(FolderWalk, NeverFollowsALinkBelowTheStartFolder) {
  TempTree tree;
  tree.File("outside/precious.txt", "keep me");
  tree.File("outside/precious.log", "keep me");
  tree.File("client/mods/real.wotmod", "1");
  tree.Link(tree.Path("outside"), "client/mods/shared");
  // This link points at a file and has an extension the log walk collects. It is listed under its
  // own name, and the 8 bytes of its target must not reach the size.
  tree.Link(tree.Path("outside/precious.log"), "client/linked.log");
  Collected mods, logs;
  ScanFolder(tree.Path("client/mods/"), mods.Files, mods.Folders, mods.Size);
  ScanLogFiles(tree.Path("client/"), logs.Files, logs.Folders, logs.Size);

  // The single byte of real.wotmod is the whole size. Entering "shared" would have listed
  // precious.txt and precious.log and added 16 bytes.
  EXPECT_THAT(Relative(mods.Files, tree), UnorderedElementsAre("client/mods/real.wotmod", "client/mods/shared"));
  EXPECT_THAT(Relative(mods.Folders, tree), ElementsAre("client/mods/"));
  EXPECT_EQ(mods.Size, 1) << "a link holds no content";
  EXPECT_THAT(Relative(logs.Files, tree), ElementsAre("client/linked.log"));
  EXPECT_EQ(logs.Size, 0);
}

// Shows both answers for a start folder that is itself a link. Refused, it is still listed as a
// folder but none of its contents are; followed, its files are listed under the link's path,
// "linked/x.log", and not under "real/".
TEST(FolderWalk, AStartFolderThatIsALinkIsNotEnteredUnlessFollowingIsAsked) {
  TempTree tree;
  tree.File("real/x.log");
  tree.Link(tree.Path("real"), "linked");
  Collected refused, followed;
  ScanFolder(tree.Path("linked/"), refused.Files, refused.Folders, refused.Size);
  ScanLogFiles(tree.Path("linked/"), followed.Files, followed.Folders, followed.Size, StartLink::Follow);
  EXPECT_THAT(Relative(refused.Files, tree), IsEmpty());
  EXPECT_THAT(Relative(refused.Folders, tree), ElementsAre("linked/"));
  EXPECT_THAT(Relative(followed.Files, tree), ElementsAre("linked/x.log"));
}

// Zelvar's own temporary files (a write in progress, or one a killed run left) are never a
// mod or a log of the client's, in whichever walk; a link of that name is not Zelvar's.
TEST(FolderWalk, ZelvarsOwnTemporaryFilesAreNeverListed) {
  TempTree tree;
  const std::string live = TemporaryName("paths.xml", 1, 0);
  // 255 characters is already the usual limit for one file name on Linux, so TemporaryName has to
  // return something that still fits, or the file below could not be created.
  const std::string dead = TemporaryName(std::string(255, 'm'), 4000000, 7);
  // Written out by hand and not built by TemporaryName, so this form of the name stays recognised
  // even if that function changes what it produces.
  const std::string older = ".big.wotmod.zelvar-4000000-3.tmp";
  // The names are planted in the log walk's start folder, in a folder below mods/ and one level
  // deeper, so the rule is checked at each depth.
  for (const char* folder : {"client/", "client/mods/1.0/", "client/mods/1.0/deep/"}) {
    for (const std::string& name : {live, dead, older}) tree.File(std::string(folder) + name, "partial");
    // An ordinary .tmp file beside them shows that the extension alone does not hide a file.
    tree.File(std::string(folder) + "real.tmp", "1");
  }
  tree.Link(tree.Path("client/real.tmp"), "client/mods/1.0/" + TemporaryName("x", 4000000, 1));
  Collected mods, logs;
  ScanFolder(tree.Path("client/mods/"), mods.Files, mods.Folders, mods.Size);
  ScanLogFiles(tree.Path("client/"), logs.Files, logs.Folders, logs.Size, StartLink::Refuse);
  TFilesList masked;
  std::int64_t maskedSize = 0;
  TOfficialFiles none;
  // The mask matches on ".tmp" and no official files are given, so nothing but the temporary-name
  // rule can keep the other files in client/ out of the result.
  ScanMask(tree.Path("client/*.tmp"), 0, masked, maskedSize, none);

  EXPECT_THAT(Relative(mods.Files, tree),
              UnorderedElementsAre("client/mods/1.0/real.tmp", "client/mods/1.0/deep/real.tmp",
                                   "client/mods/1.0/" + TemporaryName("x", 4000000, 1)));
  // One byte from each of the two real.tmp files. The link adds nothing, and each "partial" let
  // through would have added 7.
  EXPECT_EQ(mods.Size, 2);
  // The real.tmp files below mods/ are missing here because the log walk does not enter a folder
  // of that name.
  EXPECT_THAT(Relative(logs.Files, tree), ElementsAre("client/real.tmp"));
  EXPECT_THAT(Relative(masked, tree), ElementsAre("client/real.tmp"));
}

// A folder the walk cannot read is listed, its reason kept, and the walk goes on; a
// folder that is simply not there is no read error.
TEST(FolderWalk, UnreadableFolderIsListedWithItsReasonAndTheWalkGoesOn) {
  TempTree tree;
  tree.File("mods/locked/x.wotmod");
  tree.File("mods/open.wotmod");
  tree.File("mods/sub/locked/y.wotmod");
  std::filesystem::permissions(tree.Path("mods/locked"), std::filesystem::perms::none);
  // Write permission alone allows neither listing nor entering a folder, so it must fail in the
  // same way as no permission at all.
  std::filesystem::permissions(tree.Path("mods/sub/locked"), std::filesystem::perms::owner_write);
  // Root is not held back by permission bits and would read both folders, so the check runs
  // through ExpectAsOrdinaryUser. The body hands its verdict back as one bool and prints the
  // errors, so a failure can be understood from the output.
  test::ExpectAsOrdinaryUser(tree.Path(), [&] {
    Collected c;
    TReadErrors errors;
    ScanFolder(tree.Path("mods/"), c.Files, c.Folders, c.Size, StartLink::Refuse, &errors);
    // The same error list is passed again: if a missing folder counted as a read error, a third
    // entry would appear and the comparison below would fail.
    ScanFolder(tree.Path("missing/"), c.Files, c.Folders, c.Size, StartLink::Refuse, &errors);
    const TReadErrors expected{{tree.Path("mods/locked/"), "Permission denied"},
                               {tree.Path("mods/sub/locked/"), "Permission denied"}};
    // The order of the errors follows directory order, which is not fixed, so they are sorted by
    // path before the comparison.
    std::sort(errors.begin(), errors.end(), [](const RReadError& a, const RReadError& b) { return a.Path < b.Path; });
    // IndexOf gives the list's size for a missing path, so an index below the size means the
    // locked folder is listed although its contents could not be read.
    const bool ok = Relative(c.Files, tree) == std::vector<std::string>{"mods/open.wotmod"} &&
                    IndexOf(c.Folders.Paths(), tree.Path("mods/locked/")) < c.Folders.Paths().size() &&
                    errors == expected;
    for (const RReadError& e : errors) std::cerr << e.Path << ": " << e.Error << '\n';
    return ok;
  });
}

// A capped list keeps its first paths, but the walk goes on: every file is counted and
// sized, every folder listed or counted, on the split walk as on the sequential one.
TEST(FolderWalk, ACappedListStillCountsAndSizesEveryFile) {
  TempTree tree;
  for (int i = 0; i < 5; ++i) tree.File("mods/sub/f" + std::to_string(i), "12");
  tree.File("mods/top.log", "123");
  // Both walkers must give the same numbers. ScanFolderExcept with no excluded extensions and no
  // official files leaves nothing out, so it can stand beside ScanFolder.
  for (const bool split : {true, false}) {
    SCOPED_TRACE(split ? "split" : "sequential");
    Collected c;
    c.Files.MaxCount = 3;
    c.Folders.MaxCount = 1;
    TOfficialFiles none;
    if (split)
      ScanFolder(tree.Path("mods/"), c.Files, c.Folders, c.Size);
    else
      ScanFolderExcept(tree.Path("mods/"), 0, c.Files, c.Size, c.Folders, {}, none);
    EXPECT_EQ(c.Files.Count(), 3);
    // Five files in sub/ and top.log make 6, of which 3 are held. The size covers all six: 5 × 2 +
    // 3 = 13.
    EXPECT_EQ(c.Files.Total(), 6);
    EXPECT_TRUE(c.Files.Capped());
    EXPECT_EQ(c.Size, 13);
    EXPECT_EQ(c.Folders.Count(), 1);
    // mods/sub/ and mods/ are both counted, though the cap of 1 leaves room for one of them.
    EXPECT_EQ(c.Folders.Total(), 2);
  }
  Collected logs;
  logs.Files.MaxCount = 0;
  // The log walk stays out of folders named mods below its start, but the start folder itself is
  // entered whatever it is called. The five f files have no extension, so top.log is the single
  // hit.
  ScanLogFiles(tree.Path("mods/"), logs.Files, logs.Folders, logs.Size, StartLink::Refuse);
  EXPECT_EQ(logs.Files.Total(), 1);
  EXPECT_EQ(logs.Size, 3) << "a list that holds nothing still sizes what it found";
}

// What each extension walker takes, and which folder names it stays out of.
TEST(ExtensionWalkers, CollectByExtensionAndSkipTheGameFoldersByExactName) {
  // "Res" and "res" sit side by side in client/, so this tree needs a file system that tells upper
  // from lower case.
  TempTree tree;
  for (const char* name : {"error.LOG",
                           "res_mods.log",
                           "a.bak",
                           "b.$??",
                           "c.$ab",
                           "d.~~~",
                           "e.temp",
                           "noext",
                           "Res/inside.log",
                           "Updates/u.tmp",
                           "win64/w.old",
                           "res/skip.log",
                           "mods/skip.log",
                           "res_mods/skip.log",
                           "deep/res/skip.log",
                           "shot.jpeg",
                           "shot.JPG",
                           "shot.webp",
                           "replays/r.wotreplay",
                           "root.WOTREPLAY",
                           "res_mods/1.0/r.wotreplay"})
    tree.File(std::string("client/") + name);
  const std::string client = tree.Path("client/");
  Collected logs, images, replays;
  ScanLogFiles(client, logs.Files, logs.Folders, logs.Size);
  ScanImageFiles(client, images.Files, images.Folders, images.Size);
  ScanReplayFiles(client, replays.Files, replays.Folders, replays.Size);

  EXPECT_THAT(
      Relative(logs.Files, tree),
      UnorderedElementsAre("client/error.LOG", "client/res_mods.log", "client/a.bak", "client/b.$??", "client/d.~~~",
                           "client/e.temp", "client/Res/inside.log", "client/Updates/u.tmp", "client/win64/w.old"));
  EXPECT_THAT(Relative(images.Files, tree), UnorderedElementsAre("client/shot.jpeg", "client/shot.JPG"));
  EXPECT_THAT(Relative(replays.Files, tree),
              UnorderedElementsAre("client/replays/r.wotreplay", "client/root.WOTREPLAY"));
  const std::vector<std::string> folders = Relative(logs.Folders, tree);
  // A skipped folder must be missing from the folder list as well, since that list also feeds the
  // deletion.
  EXPECT_EQ(std::count(folders.begin(), folders.end(), "client/res/"), 0);
  EXPECT_EQ(std::count(folders.begin(), folders.end(), "client/deep/res/"), 0);
  EXPECT_EQ(std::count(folders.begin(), folders.end(), "client/Res/"), 1);
}

// The one walk for logs and replays fills each list as its own walk would, caps included.
TEST(ExtensionWalkers, LogsAndReplaysFromOneWalkMatchTheirOwnWalks) {
  TempTree tree;
  // i % 3 spreads the files over d0, d1 and d2, so each folder gets two logs, two replays and two
  // files that neither list wants.
  for (int i = 0; i < 6; ++i) {
    const std::string sub = "client/d" + std::to_string(i % 3) + "/";
    tree.File(sub + "l" + std::to_string(i) + ".log");
    tree.File(sub + "r" + std::to_string(i) + ".wotreplay");
    tree.File(sub + "x" + std::to_string(i) + ".txt");
  }
  tree.File("client/mods/skip.log");
  tree.File("client/res_mods/skip.wotreplay");
  const std::string client = tree.Path("client/");
  struct Caps {
    std::int32_t logFiles, logFolders, replayFiles, replayFolders;
  };
  // There are six logs and six replays, so file caps of 1 to 4 do cut. Most rows cap some lists
  // and leave others open, because a full list must not shorten one that shares its walk.
  const Caps cases[] = {{TFilesList::kCapacity, TFilesList::kCapacity, TFilesList::kCapacity, TFilesList::kCapacity},
                        {2, TFilesList::kCapacity, TFilesList::kCapacity, TFilesList::kCapacity},
                        {TFilesList::kCapacity, TFilesList::kCapacity, 4, TFilesList::kCapacity},
                        {TFilesList::kCapacity, 1, 1, TFilesList::kCapacity},
                        {3, 2, TFilesList::kCapacity, 2}};
  for (const Caps& caps : cases) {
    RList logs, replays;
    Collected ownLogs, ownReplays;
    logs.Files.MaxCount = ownLogs.Files.MaxCount = caps.logFiles;
    logs.Folders.MaxCount = ownLogs.Folders.MaxCount = caps.logFolders;
    replays.Files.MaxCount = ownReplays.Files.MaxCount = caps.replayFiles;
    replays.Folders.MaxCount = ownReplays.Folders.MaxCount = caps.replayFolders;
    // The paths are compared in order, so the shared walk has to visit the folders in the same
    // sequence as the two separate ones.
    ScanLogAndReplayFiles(client, logs, replays);
    ScanLogFiles(client, ownLogs.Files, ownLogs.Folders, ownLogs.Size);
    ScanReplayFiles(client, ownReplays.Files, ownReplays.Folders, ownReplays.Size);
    SCOPED_TRACE(::testing::Message() << "caps " << caps.logFiles << "/" << caps.logFolders << " " << caps.replayFiles
                                      << "/" << caps.replayFolders);
    EXPECT_EQ(logs.Files.Paths(), ownLogs.Files.Paths());
    EXPECT_EQ(logs.Folders.Paths(), ownLogs.Folders.Paths());
    EXPECT_EQ(logs.Size, ownLogs.Size);
    EXPECT_EQ(replays.Files.Paths(), ownReplays.Files.Paths());
    EXPECT_EQ(replays.Folders.Paths(), ownReplays.Folders.Paths());
    EXPECT_EQ(replays.Size, ownReplays.Size);
  }
}

TEST(FolderWalk, SizeOfAThreeGibibyteSparseFileIsCountedWhole) {
  TempTree tree;
  const std::string big = tree.File("Updates/patch.wgpkg", "");
  // Growing the file sets its length without writing data. 3 GiB is 3221225472 bytes, above the
  // signed 32-bit maximum of 2147483647, so a size narrowed to 32 bits anywhere on the way would
  // show up in the sum.
  std::filesystem::resize_file(big, 3ull << 30);
  tree.File("Updates/small.xml", "12");
  Collected c;
  ScanFolder(tree.Path("Updates/"), c.Files, c.Folders, c.Size);
  EXPECT_EQ(c.Size, (3ll << 30) + 2);
}

// The walkers split big trees over threads; their lists must be those of the walk on one
// thread, in the same order, caps included.
TEST(FolderWalk, ASplitWalkListsExactlyWhatTheSequentialWalkLists) {
  TempTree tree;
  // The tree is wide and several levels deep, so there is work to share out. It has 30 "b" folders
  // with 6 files each and 5 files on top, followed by the special cases: skipped folder names, an
  // empty folder and a link back into the tree.
  for (int a = 0; a < 5; ++a) {
    tree.File("top/f" + std::to_string(a) + ".log", std::string(static_cast<std::size_t>(a), 'x'));
    for (int b = 0; b < 6; ++b) {
      const std::string mid = "top/a" + std::to_string(a) + "/b" + std::to_string(b) + "/";
      tree.File(mid + "g.wotreplay", "12");
      tree.File(mid + "preferences.xml", "kept");
      for (int c = 0; c < 4; ++c)
        tree.File(mid + "c" + std::to_string(c) + "/deep/h" + std::to_string(c) + ".tmp", "123");
    }
  }
  tree.File("top/res/skipped.log");
  tree.File("top/a3/b1/mods/deep/skipped.log");
  tree.File("top/a4/xvm/tokens/t.json", "kept");
  tree.Folder("top/a1/empty");
  tree.Link(tree.Path("top/a0"), "top/a2/link");
  // Gives walkers with different parameters one signature so a single loop can drive them. Only
  // the combined walk fills the second list; the others leave it as it was prepared.
  struct Walker {
    const char* what;
    std::function<void(const std::string&, RList&, RList&)> walk;
  };
  const Walker walkers[] = {
      {"every file", [](const std::string& top, RList& a,
                        RList&) { ScanFolder(top, a.Files, a.Folders, a.Size, StartLink::Refuse, &a.ReadErrors); }},
      {"the cache", [](const std::string& top, RList& a,
                       RList&) { ScanCacheFolder(top, a.Files, a.Folders, a.Size, true, true, &a.ReadErrors); }},
      {"logs and replays", [](const std::string& top, RList& a, RList& b) { ScanLogAndReplayFiles(top, a, b); }},
  };
  // alreadyListed is the number of paths put into the file lists before the walk. They take up
  // room under the cap, so a split walk has to count them just as the sequential one does.
  struct Case {
    const char* what;
    std::int32_t filesCap, foldersCap;
    int alreadyListed;
  };
  // A file cap of 20 is below the 125 logs, the 30 replays and the 189 entries ScanFolder finds
  // here, so it cuts in the middle of the walk. That is where threads finishing out of order could
  // keep different paths.
  const Case cases[] = {{"no cap reached", TFilesList::kCapacity, TFilesList::kCapacity, 0},
                        {"after other walks", TFilesList::kCapacity, TFilesList::kCapacity, 3},
                        {"files cap cuts the walk", 20, TFilesList::kCapacity, 0},
                        {"folders cap cuts the walk", TFilesList::kCapacity, 40, 2},
                        {"a cap met by the last entry", 156, TFilesList::kCapacity, 0}};
  for (const Walker& walker : walkers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << walker.what << ", " << c.what);
      RList lists[2][2];  // [split][output]
      for (int split = 0; split < 2; ++split) {
        for (RList& out : lists[split]) {
          out.Files.MaxCount = c.filesCap;
          out.Folders.MaxCount = c.foldersCap;
          for (int i = 0; i < c.alreadyListed; ++i) out.Files.Add("/earlier/" + std::to_string(i));
        }
        // Index 0 is the walk on one thread, which serves as the reference; index 1 is the same
        // walk on four.
        SetWalkThreads(split == 1 ? 4 : 1);
        walker.walk(tree.Path("top"), lists[split][0], lists[split][1]);
      }
      // The thread count is not tied to one walk, so without this later tests would run with the
      // last value set here.
      SetWalkThreads(0);
      // Two empty lists would also compare equal, so the walk must first be shown to have added
      // something to the prepared entries.
      EXPECT_GT(lists[1][0].Files.Count(), c.alreadyListed);
      for (int o = 0; o < 2; ++o) {
        const RList &split = lists[1][o], &sequential = lists[0][o];
        EXPECT_EQ(split.Files.Paths(), sequential.Files.Paths());
        EXPECT_EQ(split.Files.Total(), sequential.Files.Total());
        EXPECT_EQ(split.Folders.Paths(), sequential.Folders.Paths());
        EXPECT_EQ(split.Folders.Total(), sequential.Folders.Total());
        EXPECT_EQ(split.Size, sequential.Size);
        EXPECT_EQ(split.ReadErrors, sequential.ReadErrors);
      }
    }
  }
}

TEST(ScanFolderExcept, ExcusesOneFilePerOfficialEntryAndSkipsExcludedExtensions) {
  TempTree tree;
  tree.File("client/res/packages/a.pkg");
  tree.File("client/res/packages/B.PKG");
  tree.File("client/res/audio/extra.bnk", "1234");
  tree.File("client/res/audio/debug.log", "123456");
  const std::string client = tree.Path("client/");
  TOfficialFiles official;
  official.Add("res\\packages\\a.pkg");
  official.Add("res\\packages\\b.pkg");
  official.Add("res\\audio\\debug.log");  // never used up: the extension is excluded first
  Collected c;
  // client.size() is the length cut from each path before the lookup: "res/packages/a.pkg"
  // remains, which is how the official entries are written. B.PKG is excused by "b.pkg", as case
  // is ignored.
  ScanFolderExcept(client + "res/", client.size(), c.Files, c.Size, c.Folders, {".log"}, official);
  EXPECT_THAT(Relative(c.Files, tree), ElementsAre("client/res/audio/extra.bnk"));
  EXPECT_EQ(c.Size, 4);
  // Take succeeds once per entry, so a true result proves the walk did not use this one up.
  EXPECT_TRUE(official.Take("res/audio/debug.log"));

  // The same files again: the entries are used up, so everything but the log is listed.
  Collected again;
  ScanFolderExcept(client + "res/", client.size(), again.Files, again.Size, again.Folders, {".LOG"}, official);
  // a.pkg, B.PKG and extra.bnk. The log is still left out, which also shows that ".LOG" excludes
  // ".log".
  EXPECT_EQ(again.Files.Count(), 3);
}

TEST(ScanMask, ListsMatchingFilesOfOneFolderOnlyAndSkipsOfficialOnes) {
  TempTree tree;
  for (const char* name : {"xvm/a.log", "xvm/B.LOG", "xvm/c.txt", "xvm/sub/d.log", "xvm/official.log"})
    tree.File(std::string("client/") + name);
  tree.Folder("client/xvm/folder.log");
  const std::string client = tree.Path("client/");
  TOfficialFiles official;
  official.Add("XVM\\official.log");
  TFilesList files;
  std::int64_t size = 0;
  // The mask mixes both separators and must still find the folder. xvm/sub/ is not searched,
  // folder.log matches the pattern but is a folder, and official.log is excused by an entry in
  // different case.
  ScanMask(client + "xvm\\*.log", client.size(), files, size, official);
  EXPECT_THAT(Relative(files, tree), UnorderedElementsAre("client/xvm/a.log", "client/xvm/B.LOG"));
  EXPECT_EQ(size, 2);

  TFilesList none;
  // A mask in a folder that does not exist gives an empty result and no failure.
  ScanMask(client + "missing/*.log", client.size(), none, size, official);
  EXPECT_EQ(none.Count(), 0);
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// However deep the tree, the walk holds few folders open: with a small descriptor limit a
// tree far deeper than the limit is still walked whole.
TEST(FolderWalk, ADeepTreeIsWalkedWholeUnderASmallDescriptorLimit) {
  test::TempTree tree;
  std::string relative = "mods/";
  // 150 levels against a limit of 64 descriptors: a walk that kept one folder open per level would
  // run out before reaching deep.wotmod.
  for (int i = 0; i < 150; ++i) relative += "d/";
  tree.File(relative + "deep.wotmod", "123");
  tree.File("mods/top.wotmod", "1");

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so an ordinary process may raise it again afterwards.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &small), 0);
  TFilesList files, folders;
  std::int64_t size = 0;
  ScanFolder(tree.Path("mods/"), files, folders, size);
  // The limit holds for the whole process. It is restored before the checks, and nothing between
  // the two setrlimit calls may return early, or later tests would run short of descriptors.
  setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(size, 4);
  // mods/ and the 150 folders below it. The deepest one comes first, because each folder is listed
  // after its contents.
  EXPECT_EQ(folders.Count(), 151);
  EXPECT_EQ(folders.Paths().front(), tree.Path(relative));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// The stop is asked while the walk opens its fifth folder: it ends there, having listed
// part of the tree, whether one thread walks or several; a stop asked before lists nothing.
TEST(FolderWalk, AStopEndsTheWalkBetweenEntries) {
  TempTree tree;
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) tree.File("top/a" + std::to_string(a) + "/b" + std::to_string(b) + "/f.log", "1");
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    SetWalkThreads(threads);
    std::atomic<bool> stop{false};
    int opened = 0, openedAfterStop = 0;
    // The observer runs as folders are opened, which lets the test raise the stop at a known point
    // of the walk and not after some delay.
    SetFolderOpenObserver([&](const std::string&) {
      if (stop) ++openedAfterStop;
      if (++opened == 5) stop = true;
    });
    RList stopped;
    ScanFolder(tree.Path("top"), stopped.Files, stopped.Folders, stopped.Size, StartLink::Refuse, nullptr, &stop);
    // The tree holds 8 × 8 = 64 files, so fewer than that proves the walk ended early. How many
    // were listed before the stop is left open.
    EXPECT_LT(stopped.Files.Total(), 64);
    // At most one further open per thread is allowed, for threads already on their way into a
    // folder when the stop was raised.
    EXPECT_LE(openedAfterStop, static_cast<int>(threads));
    // The observer refers to locals of this loop body, so it has to be removed before they go out
    // of scope.
    SetFolderOpenObserver(nullptr);

    RList logs, replays;
    // stop is still true from the first walk, so this one is asked to stop before it begins.
    ScanLogAndReplayFiles(tree.Path("top"), logs, replays, StartLink::Refuse, &stop);
    EXPECT_EQ(logs.Files.Total(), 0);
  }
  SetWalkThreads(0);
}

}  // namespace
}  // namespace zelvar
