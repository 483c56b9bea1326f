/*
 * Removes files and folders by name relative to an open folder, on real temporary trees. A test
 * opens its tree with Root, goes deeper with OpenChild, and deletes single entries with RemoveFile
 * or RemoveFolder, checking both the returned outcome and what is left on disk. Identities taken
 * from an earlier look at an entry are handed back to later calls, so that something changed in
 * between is told from what was first seen.
 */
#include "platform/TreeRemoval.h"

#include "platform/EntryExamination.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// The pointer goes into entries, so it lasts only as long as that vector stays unchanged. A name
// that is not listed gives nullptr.
const RRemovalEntry* Find(const std::vector<RRemovalEntry>& entries, const std::string& name) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const RRemovalEntry& e) { return e.Name == name; });
  return it == entries.end() ? nullptr : &*it;
}

// EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a function
// that returns one.
TRemovalFolder Root(const test::TempTree& tree) {
  RRemovalStatus status;
  TRemovalFolder root = TRemovalFolder::OpenRoot(tree.Path(), status);
  EXPECT_TRUE(status.Ok()) << status.Reason;
  return root;
}

TEST(WindowsTreeRemoval, ListsKindsAndIdentitiesAndRemovesByHandle) {
  test::TempTree tree;
  tree.File("mods/1.0/a.wotmod");
  tree.File("top.txt");
  fs::create_directories(fs::path(tree.Path()) / fs::path(u8"\u041C\u043E\u0434\u044B"));  // "Моды"
  TRemovalFolder root = Root(tree);
  std::vector<RRemovalEntry> entries;
  ASSERT_TRUE(root.List(entries).Ok());
  // mods, top.txt and the Cyrillic folder: the listing goes one level deep, so 1.0 and a.wotmod
  // are not counted.
  ASSERT_EQ(entries.size(), 3u);
  const RRemovalEntry* mods = Find(entries, "mods");
  ASSERT_NE(mods, nullptr);
  EXPECT_EQ(mods->Kind, EntryKind::Folder);
  EXPECT_NE(mods->Identity.Node, 0u);
  EXPECT_EQ(Find(entries, "top.txt")->Kind, EntryKind::File);
  ASSERT_NE(Find(entries, "\xD0\x9C\xD0\xBE\xD0\xB4\xD1\x8B"), nullptr);  // the name comes back as UTF-8

  // Inspect sees the same folder the listing saw.
  RRemovalEntry seen;
  ASSERT_TRUE(root.Inspect("mods", seen).Ok());
  EXPECT_EQ(seen.Identity, mods->Identity);

  RRemovalStatus status;
  TRemovalFolder modsFolder = root.OpenChild("mods", &mods->Identity, status);
  ASSERT_TRUE(status.Ok()) << status.Reason;
  // mods still holds 1.0. Removing a folder does not take its contents along, so callers have to
  // work from the bottom up.
  EXPECT_EQ(root.RemoveFolder("mods").Outcome, ERemovalOutcome::NotEmpty);
  EXPECT_EQ(root.RemoveFile("mods").Outcome, ERemovalOutcome::Changed);  // a folder is not a file
  EXPECT_EQ(root.RemoveFolder("top.txt").Outcome, ERemovalOutcome::Changed);
  EXPECT_TRUE(tree.Exists("mods/1.0/a.wotmod"));
  EXPECT_TRUE(tree.Exists("top.txt"));

  TRemovalFolder version = modsFolder.OpenChild("1.0", nullptr, status);
  ASSERT_TRUE(status.Ok());
  EXPECT_TRUE(version.RemoveFile("a.wotmod").Ok());
  EXPECT_EQ(version.RemoveFile("a.wotmod").Outcome, ERemovalOutcome::Gone);
  // An open handle can keep a Windows folder from going away, so each folder object is emptied
  // before its parent removes that folder: version before 1.0, modsFolder before mods.
  version = {};
  EXPECT_TRUE(modsFolder.RemoveFolder("1.0").Ok());
  modsFolder = {};
  EXPECT_TRUE(root.RemoveFolder("mods").Ok());
  EXPECT_TRUE(root.RemoveFile("top.txt").Ok());
  EXPECT_TRUE(root.RemoveFolder("\xD0\x9C\xD0\xBE\xD0\xB4\xD1\x8B").Ok());
  EXPECT_FALSE(tree.Exists("mods"));
  EXPECT_FALSE(tree.Exists("top.txt"));
}

// A folder replaced after its listing is not the one that was judged: nothing in it may go.
TEST(WindowsTreeRemoval, AFolderSwappedAfterTheListingIsRefused) {
  test::TempTree tree;
  tree.File("gui/listed.txt");
  TRemovalFolder root = Root(tree);
  std::vector<RRemovalEntry> entries;
  ASSERT_TRUE(root.List(entries).Ok());
  const RNodeIdentity listed = Find(entries, "gui")->Identity;

  // The rename carries the listed folder away under a new name, and the next line makes a fresh
  // gui. The name matches the listing again, but the identity does not.
  fs::rename(fs::path(tree.Path("gui")), fs::path(tree.Path("outside")));
  tree.File("gui/other.txt");
  RRemovalStatus status;
  TRemovalFolder swapped = root.OpenChild("gui", &listed, status);
  EXPECT_EQ(status.Outcome, ERemovalOutcome::Changed);
  EXPECT_FALSE(swapped.IsOpen());
  EXPECT_TRUE(tree.Exists("gui/other.txt"));
  EXPECT_TRUE(tree.Exists("outside/listed.txt"));
}

// The file is judged by the handle that deletes it: another version stays; a read-only
// one goes as it does on Linux.
TEST(WindowsTreeRemoval, OnlyTheExpectedVersionGoesAndReadOnlyIsNoObstacle) {
  test::TempTree tree;
  const std::string path = tree.File("mods/a.wotmod", "archived bytes");
  REntryFacts archived;
  std::string reason;
  ASSERT_EQ(InspectEntry(path, archived, reason), EntryStatus::Ok) << reason;
  tree.File("mods/a.wotmod", "written again!");  // as many bytes
  // Both texts are 14 bytes long, so size cannot tell the versions apart. Moving the time by five
  // seconds keeps the two writes from sharing a timestamp.
  fs::last_write_time(fs::path(path), fs::last_write_time(fs::path(path)) + std::chrono::seconds(5));
  RRemovalStatus status;
  // The root is a temporary that is gone after this statement, so mods has to work without its
  // parent being open.
  TRemovalFolder mods = Root(tree).OpenChild("mods", nullptr, status);
  ASSERT_TRUE(status.Ok()) << status.Reason;
  EXPECT_EQ(mods.RemoveFile("a.wotmod", &archived.Identity).Outcome, ERemovalOutcome::Different);
  EXPECT_TRUE(tree.Exists("mods/a.wotmod"));

  fs::permissions(fs::path(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The facts are read again because the archived identity no longer fits. Removal is then asked
  // for the version that is there now.
  REntryFacts now;
  ASSERT_EQ(InspectEntry(path, now, reason), EntryStatus::Ok) << reason;
  EXPECT_EQ(now.Mode, 0444u);
  std::uint64_t bytes = 0;
  const RRemovalStatus removed = mods.RemoveFile("a.wotmod", &now.Identity, &bytes);
  EXPECT_TRUE(removed.Ok()) << removed.Reason;
  EXPECT_FALSE(tree.Exists("mods/a.wotmod"));
  EXPECT_EQ(bytes, std::string("written again!").size());
}

TEST(WindowsTreeRemoval, NamesThatLeaveTheFolderAndMissingRootsAreRefused) {
  test::TempTree tree;
  tree.File("inner/x.txt");
  TRemovalFolder root = Root(tree);
  RRemovalStatus status;
  // inner/x.txt exists, so its refusal in both slash forms comes from the separator in the name
  // and not from a missing file.
  for (const char* name : {"..", ".", "inner/x.txt", "inner\\x.txt", ""}) {
    EXPECT_FALSE(root.RemoveFile(name).Ok()) << name;
    EXPECT_FALSE(root.OpenChild(name, nullptr, status).IsOpen()) << name;
  }
  EXPECT_TRUE(tree.Exists("inner/x.txt"));
  EXPECT_FALSE(TRemovalFolder::OpenRoot(tree.Path("missing"), status).IsOpen());
  EXPECT_EQ(status.Outcome, ERemovalOutcome::Gone);
}

}  // namespace
}  // namespace zelvar
