/*
 * Checks how files are put in place: written to a temporary file beside the target and renamed
 * over it, moved there when already finished, or written straight into something that is no
 * regular file. Beyond the result itself, most tests look at what is left in the folder, since a
 * failed write must keep the old target and leave no temporary file of its own. The rest cover the
 * names of those temporary files, which carry the process that made them, so that a later sweep
 * can remove the ones whose process has ended. Each test works in its own TempTree.
 */
#include "core/FolderPath.h"
#include "platform/AtomicFile.h"
#include "platform/Process.h"
#include "platform/TemporaryName.h"

#include "tests/support/EndedProcess.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <thread>

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Counts the direct entries, names with a leading dot included, so a forgotten temporary file
// shows up in the number.
std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsPermissions) {
  TempTree t;
  const std::string file = t.File("paths.xml", "old");
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so permissions
  // that were not carried over would be noticed.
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

  // The target's folder does not exist, so the rename fails. The finished file has to survive that
  // under its temporary name, as it may be the only copy of the new archive.
  const std::string again = t.File(".again.tmp", "kept");
  const RWriteResult failed = ReplaceWithFlushed(again, t.Path("missing/backup.zip"));
  EXPECT_FALSE(failed.Ok);
  EXPECT_NE(failed.Error.find("cannot replace"), std::string::npos) << failed.Error;
  EXPECT_EQ(t.Read(".again.tmp"), "kept");
}

TEST(WriteFileAtomically, ANewFileGetsThePermissionsTheUmaskLeaves) {
  TempTree t;
  // The umask belongs to the whole process, so it is put back before the ASSERT below can leave
  // the test. With 077, a file created with 0666 ends up as 0600.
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
  // The cause is compared as an error code, while the text only has to name the path.
  EXPECT_EQ(written.Cause, std::error_code(ENOENT, std::generic_category()));
  EXPECT_NE(written.Error.find(t.Path("missing/")), std::string::npos) << written.Error;
  EXPECT_EQ(EntriesIn(t.Path()), 0u);

  // A folder in the way: the rename fails, the folder stays and the temporary file goes.
  t.Folder("paths.xml");
  const RWriteResult over = WriteFileAtomically(t.Path("paths.xml"), "x");
  EXPECT_FALSE(over.Ok);
  // EISDIR is what rename gives for a file moved onto a folder.
  EXPECT_EQ(over.Cause, std::error_code(EISDIR, std::generic_category()));
  EXPECT_TRUE(fs::is_directory(t.Path("paths.xml")));
  EXPECT_EQ(EntriesIn(t.Path()), 1u);
}

TEST(ReplaceWithFlushed, WithoutReplacingAnExistingTargetStays) {
  TempTree t;
  const std::string target = t.File("Backup_1.zip", "someone's archive");
  const std::string temporary = t.File(".new.tmp", "new archive");
  // With false as the last argument an existing target is an error, EEXIST, and both files stay as
  // they were. The same call with a free name below succeeds and uses up the temporary file.
  const RWriteResult refused = ReplaceWithFlushed(temporary, target, false);
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Cause, std::error_code(EEXIST, std::generic_category()));
  EXPECT_EQ(t.Read("Backup_1.zip"), "someone's archive");
  EXPECT_EQ(t.Read(".new.tmp"), "new archive");

  ASSERT_TRUE(ReplaceWithFlushed(temporary, t.Path("Backup_2.zip"), false).Ok);
  EXPECT_EQ(t.Read("Backup_2.zip"), "new archive");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST(RemoveStaleTemporaryFiles, RemovesOnlyOurTemporaryFilesOfEndedProcesses) {
  TempTree t;
  const std::string dead = std::to_string(test::EndedProcessId());
  // The system can give the number of an ended process to a new one. The rows that expect a
  // removal depend on this process being gone, so the test stops here if it is not.
  ASSERT_FALSE(ProcessExists(std::stoll(dead)));
  const std::string self = std::to_string(CurrentProcessId());
  // The names to remove are a dot, "zelvar-", eight hex digits, process number, counter and
  // ".tmp", or the older form with the target's name in front. Most other rows break one part of
  // such a name: the leading dot, a dash, a number, the hash or the ending. The remaining ones are
  // well formed but belong to a running process, or are plain files.
  const struct {
    std::string Name;
    bool Removed;
  } cases[] = {
      {TemporaryName("paths.xml", std::stoll(dead), 0), true},
      {TemporaryName(std::string(255, 'n'), std::stoll(dead), 12), true},
      {TemporaryName("paths.xml", 1, 0), false},  // init still runs
      {TemporaryName("paths.xml", CurrentProcessId(), 3), false},
      {".zelvar-0123abcd-" + dead + "-0.tmp.bak", false},
      {".zelvar-0123abcg-" + dead + "-0.tmp", false},  // no hash
      {".zelvar-0123abcd" + dead + "-0.tmp", false},
      {".zelvar-0123abcd-" + dead + ".tmp", false},
      // The longer form earlier versions wrote.
      {".paths.xml.zelvar-" + dead + "-0.tmp", true},
      {".Backup_25.12.2026-021500.zip.zelvar-" + dead + "-17.tmp", true},
      {".paths.xml.zelvar-1-0.tmp", false},  // init still runs
      {".paths.xml.zelvar-" + self + "-0.tmp", false},
      {"paths.xml.zelvar-" + dead + "-0.tmp", false},
      {".paths.xml.zelvar-" + dead + "-0.tmp.bak", false},
      {".paths.xml.zelvar-" + dead + "-x.tmp", false},
      {".paths.xml.zelvar--0.tmp", false},
      {"..zelvar-" + dead + "-0.tmp", false},
      {"paths.xml", false},
  };
  for (const auto& c : cases) t.File(c.Name, "x");
  // A folder and a link with fitting names of the ended process must stay. The link points to
  // paths.xml, a regular file made by the loop above, so a check that followed links would wrongly
  // take it for a removable file.
  t.Folder(".res.zelvar-" + dead + "-0.tmp");
  fs::create_symlink(t.Path("paths.xml"), t.Path(".link.zelvar-" + dead + "-0.tmp"));

  const std::vector<std::string> removed = RemoveStaleTemporaryFiles(t.Path());
  // One for each row marked true.
  EXPECT_EQ(removed.size(), 4u);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(t.Path(c.Name)), !c.Removed) << c.Name;
  EXPECT_TRUE(fs::is_directory(t.Path(".res.zelvar-" + dead + "-0.tmp")));
  EXPECT_TRUE(fs::is_symlink(t.Path(".link.zelvar-" + dead + "-0.tmp")));
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(RemoveStaleTemporaryFiles(t.Path("missing")).empty());
}

TEST(RemoveStaleTemporaryFiles, ATargetNameLimitsThemToItsOwn) {
  TempTree t;
  const std::int64_t dead = test::EndedProcessId();
  // The older form spells the target's name out, the newer one does not, so the sweep must match
  // the target in both ways.
  const std::string older = ".paths.xml.zelvar-" + std::to_string(dead) + "-0.tmp";
  t.File(older);
  t.File(TemporaryName("paths.xml", dead, 1));
  t.File(TemporaryName("Zelvar.json", dead, 2));
  t.File(".Zelvar.json.zelvar-" + std::to_string(dead) + "-0.tmp");
  std::vector<std::string> removed = RemoveStaleTemporaryFiles(t.Path(), "paths.xml");
  // A folder is listed in no fixed order. Once sorted, ".paths" comes before ".zelvar".
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{older, TemporaryName("paths.xml", dead, 1)}));
  // Four files were made and two removed; the two for Zelvar.json are left.
  EXPECT_EQ(EntriesIn(t.Path()), 2u);
}

// The longest name a file system takes still gets a temporary file beside it, and the
// sweep and the scan still know that file for Zelvar's own.
TEST(TemporaryNames, StayShortWhateverTheTargetsName) {
  TempTree t;
  // 255 bytes is the usual limit for one name. The second name differs from the first in its last
  // character only.
  for (const std::string& name : {std::string(255, 'x'), std::string(254, 'x') + "y", std::string("paths.xml")}) {
    const std::string temporary = FileNameOf(TemporaryNameBeside(t.Path(name)));
    // The fixed parts take 22 characters: 8 for ".zelvar-", 8 for the hash, 2 dashes and 4 for
    // ".tmp". That leaves 26 for the process number and the counter.
    EXPECT_LE(temporary.size(), 48u) << temporary;
    EXPECT_TRUE(IsTemporaryName(temporary)) << temporary;
    EXPECT_EQ(TemporaryOwner(temporary, name), CurrentProcessId()) << temporary;
    // One more character makes it another target, and 0 means the file is not a temporary file of
    // that target.
    EXPECT_EQ(TemporaryOwner(temporary, name + "z"), 0) << temporary;
    const RWriteResult written = WriteFileAtomically(t.Path(name), "bytes");
    ASSERT_TRUE(written.Ok) << written.Error;
    EXPECT_EQ(t.Read(name), "bytes");
  }
  EXPECT_EQ(EntriesIn(t.Path()), 3u) << "no temporary file left";
  // The right beginning is not enough without hash, numbers and ending, and the name below lacks
  // the leading dot.
  EXPECT_FALSE(IsTemporaryName(".zelvar-backup.json"));
  EXPECT_FALSE(IsTemporaryName("zelvar-0123abcd-12-0.tmp"));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// What is no regular file is written into; nothing is ever made or replaced in its place.
TEST(WriteInPlace, WritesIntoAPipeAndRefusesFilesFoldersAndMissingNames) {
  TempTree t;
  const std::string fifo = t.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe waits until the other end is opened too, so reading and writing need two
  // threads. The join comes before received is looked at, because the reader fills it.
  std::thread reader([&] { received = test::ReadWholeFile(fifo); });
  const RWriteResult piped = WriteInPlace(fifo, [](const TFileWrite& write) { write("report"); });
  reader.join();
  ASSERT_TRUE(piped.Ok) << piped.Error;
  EXPECT_EQ(received, "report");
  // symlink_status looks at the entry itself: it is still the pipe, not a file renamed over it.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

  const std::string file = t.File("report.json", "earlier");
  for (const std::string& path : {file, t.Path(), t.Path("missing.json")}) {
    const RWriteResult refused = WriteInPlace(path, [](const TFileWrite& write) { write("x"); });
    EXPECT_FALSE(refused.Ok) << path;
  }
  EXPECT_EQ(t.Read("report.json"), "earlier");
  EXPECT_FALSE(t.Exists("missing.json"));
  // The pipe and report.json.
  EXPECT_EQ(EntriesIn(t.Path()), 2u);
}

TEST(WriteFileAtomically, WithoutReplacingAFileThatIsThereStays) {
  TempTree t;
  t.File("report.json", "someone's");
  const RWriteResult refused = WriteFileAtomically(
      t.Path("report.json"), [](const TFileWrite& write) { write("new"); }, false);
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Cause, std::error_code(EEXIST, std::generic_category()));
  EXPECT_EQ(t.Read("report.json"), "someone's");
  // Here the temporary file is the function's own, so it is gone after the refusal;
  // ReplaceWithFlushed leaves its caller's file alone.
  EXPECT_EQ(EntriesIn(t.Path()), 1u);
  ASSERT_TRUE(WriteFileAtomically(
                  t.Path("new.json"), [](const TFileWrite& write) { write("new"); }, false)
                  .Ok);
  EXPECT_EQ(t.Read("new.json"), "new");
}

}  // namespace
}  // namespace zelvar
