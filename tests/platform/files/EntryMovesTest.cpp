// The moves and removals a mods action and its undo make below a root: through folders
// opened as themselves, never over an entry that is there, never a folder.
#include "platform/EntryPlacement.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// Paths are given as lists of names below the root. Move makes the missing folders of the target,
// here all of safe/mods/1.26, and refuses a target that exists, a source that is a folder and a
// source that is missing.
TEST(EntryMoves, AFileMovesIntoMadeFoldersButNeverOverAnother) {
  test::TempTree t;
  t.File("mods/1.26/a.wotmod", "a");
  t.File("mods/1.26/b.wotmod", "b");
  TPlaceRoot root(t.Path());
  RPlaceError error;
  ASSERT_TRUE(root.Move({"mods", "1.26", "a.wotmod"}, {"safe", "mods", "1.26", "a.wotmod"}, error)) << error.Text;
  EXPECT_EQ(t.Read("safe/mods/1.26/a.wotmod"), "a");
  EXPECT_FALSE(fs::exists(t.Path("mods/1.26/a.wotmod")));
  // In place too, to another name.
  ASSERT_TRUE(root.Move({"mods", "1.26", "b.wotmod"}, {"mods", "1.26", "b.wotmod.disabled"}, error)) << error.Text;
  EXPECT_EQ(t.Read("mods/1.26/b.wotmod.disabled"), "b");

  t.File("mods/1.26/c.wotmod", "c");
  EXPECT_FALSE(root.Move({"mods", "1.26", "c.wotmod"}, {"mods", "1.26", "b.wotmod.disabled"}, error));
  EXPECT_NE(error.Text.find("already there"), std::string::npos) << error.Text;
  // Both files are read after the refusal: the target must not be overwritten and the source must
  // not be lost.
  EXPECT_EQ(t.Read("mods/1.26/b.wotmod.disabled"), "b");
  EXPECT_EQ(t.Read("mods/1.26/c.wotmod"), "c");
  // A folder is not moved, and a missing file is an error.
  EXPECT_FALSE(root.Move({"mods", "1.26"}, {"mods", "1.27"}, error));
  EXPECT_TRUE(fs::is_directory(t.Path("mods/1.26")));
  EXPECT_FALSE(root.Move({"mods", "1.26", "none.wotmod"}, {"mods", "1.26", "x"}, error));
}

TEST(EntryMoves, ACopyKeepsItsSourceAndTimeAndNeverReplaces) {
  test::TempTree t;
  const std::string source = t.File("mods/1.25/a.wotmod", std::string(100000, 'a'));
  // Set 30 hours back so that a copy stamped with the current time cannot pass the comparison
  // below.
  const auto time = fs::last_write_time(fs::path(source)) - std::chrono::hours(30);
  fs::last_write_time(fs::path(source), time);
  TPlaceRoot root(t.Path());
  RPlaceError error;
  ASSERT_TRUE(root.Copy({"mods", "1.25", "a.wotmod"}, {"mods", "1.26", "sub", "a.wotmod"}, error)) << error.Text;
  EXPECT_EQ(t.Read("mods/1.26/sub/a.wotmod"), std::string(100000, 'a'));
  EXPECT_EQ(t.Read("mods/1.25/a.wotmod"), std::string(100000, 'a'));
  // Compared with the exact time set above, so the copy must not round it.
  EXPECT_EQ(fs::last_write_time(fs::path(t.Path("mods/1.26/sub/a.wotmod"))), time);
  t.File("mods/1.26/b.wotmod", "b");
  EXPECT_FALSE(root.Copy({"mods", "1.25", "a.wotmod"}, {"mods", "1.26", "b.wotmod"}, error));
  EXPECT_EQ(t.Read("mods/1.26/b.wotmod"), "b");
  // Only files are copied; a folder as source is refused just as in Move.
  EXPECT_FALSE(root.Copy({"mods", "1.25"}, {"mods", "1.27"}, error));
  // Nothing of a refused copy stays behind.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(t.Path("mods/1.26"))) ++entries;
  // These are "sub" and "b.wotmod". The iterator does not go into "sub" but would count a leftover
  // with a leading dot.
  EXPECT_EQ(entries, 2u);
}

TEST(EntryMoves, RemovesFilesAndOnlyEmptyFolders) {
  test::TempTree t;
  t.File("safe/mods/1.26/a.wotmod", "a");
  t.File("safe/res_mods/1.26/gui/x.swf", "x");
  TPlaceRoot root(t.Path());
  RPlaceError error;
  // RemoveFile must not take a folder, even though RemoveFolderIfEmpty may.
  EXPECT_FALSE(root.RemoveFile({"safe", "mods", "1.26"}, error));
  EXPECT_TRUE(fs::is_directory(t.Path("safe/mods/1.26")));
  ASSERT_TRUE(root.RemoveFile({"safe", "mods", "1.26", "a.wotmod"}, error)) << error.Text;
  EXPECT_FALSE(fs::exists(t.Path("safe/mods/1.26/a.wotmod")));
  // The order matters: safe/mods is empty only once 1.26 is gone from it, while safe still holds
  // res_mods and therefore stays.
  EXPECT_TRUE(root.RemoveFolderIfEmpty({"safe", "mods", "1.26"}));
  EXPECT_TRUE(root.RemoveFolderIfEmpty({"safe", "mods"}));
  EXPECT_FALSE(root.RemoveFolderIfEmpty({"safe"}));
  EXPECT_FALSE(root.RemoveFolderIfEmpty({"safe", "res_mods", "1.26"}));
  EXPECT_EQ(t.Read("safe/res_mods/1.26/gui/x.swf"), "x");
  // A folder let go is opened again when a later call needs it.
  ASSERT_TRUE(root.Move({"safe", "res_mods", "1.26", "gui", "x.swf"}, {"safe", "mods", "x.swf"}, error)) << error.Text;
  // The folder safe/mods was removed above, so the move had to make it afresh.
  EXPECT_EQ(t.Read("safe/mods/x.swf"), "x");
}

#ifndef _WIN32
// The folder mods/1.26 is a link that leads out of the root. The link is tried on the way to a
// source, to a file to be removed and to a target, and each call must fail with the outside folder
// unchanged.
TEST(EntryMoves, ALinkOnTheWayStopsTheMove) {
  test::TempTree t;
  t.File("outside/a.wotmod", "a");
  t.Folder("root/mods");
  fs::create_directory_symlink(t.Path("outside"), t.Path("root/mods/1.26"));
  TPlaceRoot root(t.Path("root"));
  RPlaceError error;
  EXPECT_FALSE(root.Move({"mods", "1.26", "a.wotmod"}, {"mods", "a.wotmod"}, error));
  EXPECT_FALSE(root.RemoveFile({"mods", "1.26", "a.wotmod"}, error));
  EXPECT_EQ(t.Read("outside/a.wotmod"), "a");
  // This source is a real file in a real folder, so only the link on the target's side can be the
  // reason for the refusal.
  t.File("root/mods/b.wotmod", "b");
  EXPECT_FALSE(root.Move({"mods", "b.wotmod"}, {"mods", "1.26", "b.wotmod"}, error));
  EXPECT_FALSE(fs::exists(t.Path("outside/b.wotmod")));
}
#endif

}  // namespace
}  // namespace zelvar
