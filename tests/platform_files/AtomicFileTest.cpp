/*
 * Checks that WriteFileAtomically and ReplaceWithFlushed either put the complete new content in
 * place or leave the folder as it was. Each test works in its own TempTree, looks at the result's
 * Ok, Error and Cause, and then at the disk: content, permissions and the number of entries, which
 * would give away a temporary file left behind.
 */
#include "platform/AtomicFile.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <iterator>

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Hidden names count as well, so a leftover temporary file that starts with a dot is noticed.
// Subfolders are not entered.
std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsPermissions) {
  TempTree t;
  const std::string file = t.File("paths.xml", "old");
  // Mode 0640 differs from the 0600 that a private temporary file would have, so permissions that
  // were not carried over would show.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const RWriteResult written = WriteFileAtomically(file, "new");
  ASSERT_TRUE(written.Ok) << written.Error;
  EXPECT_EQ(t.Read("paths.xml"), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesIn(t.Path()), 1u) << "no temporary file left";
}

TEST(ReplaceWithFlushed, MovesTheFinishedFileOverTheTargetOrLeavesItWhereItWas) {
  TempTree t;
  const std::string target = t.File("backup.zip", "earlier archive");
  const std::string temporary = t.File(".backup.zip.tmp", "new archive");
  ASSERT_TRUE(ReplaceWithFlushed(temporary, target).Ok);
  EXPECT_EQ(t.Read("backup.zip"), "new archive");
  EXPECT_FALSE(std::filesystem::exists(temporary));

  const std::string again = t.File(".again.tmp", "kept");
  // The target folder does not exist, so the move fails and the finished file must stay for the
  // caller.
  const RWriteResult failed = ReplaceWithFlushed(again, t.Path("missing/backup.zip"));
  EXPECT_FALSE(failed.Ok);
  EXPECT_NE(failed.Error.find("cannot replace"), std::string::npos) << failed.Error;
  EXPECT_EQ(t.Read(".again.tmp"), "kept");
}

TEST(WriteFileAtomically, ANewFileGetsThePermissionsTheUmaskLeaves) {
  TempTree t;
  // With this mask 0666 becomes 0600. The mask belongs to the whole process, so it is put back
  // before the assertion, which may leave the test.
  const mode_t saved = umask(077);
  const RWriteResult written = WriteFileAtomically(t.Path("Zelvar.json"), "{}");
  umask(saved);
  ASSERT_TRUE(written.Ok) << written.Error;
  EXPECT_EQ(fs::status(t.Path("Zelvar.json")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteFileAtomically, AFileThatCannotBeWrittenLeavesNothingAndSaysWhy) {
  TempTree t;
  const RWriteResult written = WriteFileAtomically(t.Path("missing/Zelvar.json"), "{}");
  EXPECT_FALSE(written.Ok);
  EXPECT_EQ(written.Cause, std::error_code(ENOENT, std::generic_category()));
  EXPECT_NE(written.Error.find(t.Path("missing/")), std::string::npos) << written.Error;
  EXPECT_EQ(EntriesIn(t.Path()), 0u);

  // A folder in the way: the rename fails, the folder stays and the temporary file goes.
  t.Folder("paths.xml");
  const RWriteResult over = WriteFileAtomically(t.Path("paths.xml"), "x");
  EXPECT_FALSE(over.Ok);
  EXPECT_EQ(over.Cause, std::error_code(EISDIR, std::generic_category()));
  EXPECT_TRUE(fs::is_directory(t.Path("paths.xml")));
  // The one entry is the folder paths.xml itself.
  EXPECT_EQ(EntriesIn(t.Path()), 1u);
}

}  // namespace
}  // namespace zelvar
