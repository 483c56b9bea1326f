#include "platform/AtomicFile.h"

#include "core/FolderPath.h"
#include "platform/TemporaryName.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(WindowsAtomicFile, ReplacesCreatesAndNeverReplacesWhenToldNot) {
  test::TempTree tree;
  const std::string target = tree.File("Zelvar.json", "old");
  ASSERT_TRUE(WriteFileAtomically(target, "new").Ok);
  EXPECT_EQ(tree.Read("Zelvar.json"), "new");

  const std::string temp = TemporaryNameBeside(tree.Path("Backup.zip"));
  tree.File(FileNameOf(temp), "zip bytes");
  const std::string existing = tree.File("Backup.zip", "the only copy");
  const RWriteResult refused = ReplaceWithFlushed(temp, existing, false);
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(tree.Read("Backup.zip"), "the only copy");
  EXPECT_TRUE(ReplaceWithFlushed(temp, existing, true).Ok);
  EXPECT_EQ(tree.Read("Backup.zip"), "zip bytes");
}

// A temporary file of a process that no longer runs goes; this process's own and other
// files stay.
TEST(WindowsAtomicFile, StaleTemporaryFilesOfDeadProcessesAreSwept) {
  test::TempTree tree;
  tree.File(".Backup.zip.zelvar-4000000-0.tmp");  // no process has such an id
  const std::string mine = TemporaryNameBeside(tree.Path("Backup.zip"));
  tree.File(FileNameOf(mine));
  tree.File("Backup.zip");
  tree.File(".notes.tmp");
  EXPECT_EQ(RemoveStaleTemporaryFiles(tree.Path()), (std::vector<std::string>{".Backup.zip.zelvar-4000000-0.tmp"}));
  EXPECT_TRUE(tree.Exists(FileNameOf(mine)));
  EXPECT_TRUE(tree.Exists("Backup.zip"));
  EXPECT_TRUE(tree.Exists(".notes.tmp"));
}

// The short form too, and for the longest names: a 250-character target's temporary name
// stays short, and a write beside it goes through.
TEST(WindowsAtomicFile, TemporaryNamesStayShortAndAreSwept) {
  test::TempTree tree;
  const std::string name = std::string(246, 'n') + ".zip";
  tree.File(TemporaryName(name, 4000000, 3));
  EXPECT_LE(FileNameOf(TemporaryNameBeside(tree.Path(name))).size(), 48u);
  ASSERT_TRUE(WriteFileAtomically(tree.Path(name), "bytes").Ok);
  EXPECT_EQ(tree.Read(name), "bytes");
  EXPECT_EQ(RemoveStaleTemporaryFiles(tree.Path(), name), (std::vector<std::string>{TemporaryName(name, 4000000, 3)}));
}

// The NUL device is written into; a regular file is neither written into in place nor
// replaced by a write told not to.
TEST(WindowsAtomicFile, WritesIntoADeviceAndNeverReplacesWhenToldNot) {
  test::TempTree tree;
  EXPECT_TRUE(WriteInPlace("NUL", [](const TFileWrite& write) { write("report"); }).Ok);
  const std::string file = tree.File("report.json", "someone's");
  EXPECT_FALSE(WriteInPlace(file, [](const TFileWrite& write) { write("x"); }).Ok);
  EXPECT_FALSE(WriteFileAtomically(
                   file, [](const TFileWrite& write) { write("x"); }, false)
                   .Ok);
  EXPECT_EQ(tree.Read("report.json"), "someone's");
  EXPECT_TRUE(WriteFileAtomically(
                  tree.Path("new.json"), [](const TFileWrite& write) { write("x"); }, false)
                  .Ok);
  EXPECT_EQ(tree.Read("new.json"), "x");
}

}  // namespace
}  // namespace zelvar
