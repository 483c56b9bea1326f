// The ZIP writer over 7-Zip's real library, judged by unzip, zipinfo and 7z.
#include "cleanup/SevenZipArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "tests/cleanup/ArchiveTestSupport.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::ArchiveIsSound;
using test::ReadFile;
using test::RunCommand;
using test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Writes real ZIP files with WriteZipArchive through 7-Zip's library and lets outside tools and
// the file system judge them. The first group covers successful writes: names, modes, links,
// methods, entries from memory, replacement and progress. The second starts with an earlier
// archive in place, makes the write fail in different ways and then checks that this archive is
// untouched and nothing lies beside it.
const std::string kLibrary = ZELVAR_SEVENZIP_LIB;

// Sources and output live in separate trees, so a search of the output folder for leftovers does
// not meet the source files.
class SevenZipArchiveTest : public ::testing::Test {
 protected:
  std::string Source(const std::string& relative) const { return source_.Path() + relative; }
  std::string Zip() const { return output_.Path() + "out.zip"; }

  test::TempTree source_;
  test::TempTree output_;
};

TEST_F(SevenZipArchiveTest, Deflate64KeepsNamesModesLinksAndContent) {
  const std::string log = test::CompressibleText(300000);
  const std::string noise = test::RandomBytes(70000, 7);
  WriteFile(Source("big.log"), log);
  WriteFile(Source("x.swf"), noise);
  WriteFile(Source("Привет мир.txt"), "текст");
  fs::permissions(Source("Привет мир.txt"), fs::perms(0444));
  fs::create_directory(Source("empty"));
  // The target is relative and is stored as text; the link itself is archived, not the file it
  // points to.
  fs::create_symlink("big.log", Source("link.log"));

  const std::vector<RArchiveItem> items{
      {Source("big.log"), "WorldOfTanks/mods/1.2.3/big.log", false},
      {Source("x.swf"), "Disk D/Mods/x.swf", false},
      {Source("Привет мир.txt"), "WorldOfTanks/res_mods/Привет мир.txt", false},
      {Source("empty"), "WorldOfTanks/mods/empty", true},
      {Source("link.log"), "WorldOfTanks/mods/link.log", false},
  };
  RArchiveOptions options;
  options.Method = ArchiveMethod::Deflate64;
  options.Level = 5;
  const RArchiveResult result = WriteZipArchive(kLibrary, Zip(), items, options);
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_TRUE(ArchiveIsSound(Zip()));
  // ElementsAre compares in order: entries stand in the archive as the items were given. The
  // folder's entry gains a trailing slash that its item did not have.
  EXPECT_THAT(test::ZipNames(Zip()), ElementsAre("WorldOfTanks/mods/1.2.3/big.log", "Disk D/Mods/x.swf",
                                                 "WorldOfTanks/res_mods/Привет мир.txt", "WorldOfTanks/mods/empty/",
                                                 "WorldOfTanks/mods/link.log"));

  auto entries = test::ZipEntries(Zip());
  // Only the first three letters name the method, so whatever follows them is left out of the
  // comparison.
  EXPECT_EQ(entries["WorldOfTanks/mods/1.2.3/big.log"].Method.substr(0, 3), "d64");
  // Random data is stored even under Deflate64: the library falls back when it does not shrink.
  EXPECT_EQ(entries["Disk D/Mods/x.swf"].Method, "stor");
  EXPECT_EQ(entries["WorldOfTanks/mods/1.2.3/big.log"].Mode, "-rw-r--r--");
  EXPECT_EQ(entries["WorldOfTanks/res_mods/Привет мир.txt"].Mode, "-r--r--r--");
  EXPECT_EQ(entries["WorldOfTanks/mods/link.log"].Mode.front(), 'l');

  const test::TempTree restored;
  ASSERT_EQ(
      RunCommand("cd " + test::ShellQuoted(restored.Path()) + " && unzip -q " + test::ShellQuoted(Zip())).ExitCode, 0);
  EXPECT_EQ(ReadFile(restored.Path() + "WorldOfTanks/mods/1.2.3/big.log"), log);
  EXPECT_EQ(ReadFile(restored.Path() + "Disk D/Mods/x.swf"), noise);
  EXPECT_EQ(ReadFile(restored.Path() + "WorldOfTanks/res_mods/Привет мир.txt"), "текст");
  // The mask drops bits outside 0777, such as set-user-ID, before the comparison.
  EXPECT_EQ(fs::status(restored.Path() + "WorldOfTanks/mods/1.2.3/big.log").permissions() & fs::perms::all,
            fs::perms(0644));
  EXPECT_TRUE(fs::is_directory(restored.Path() + "WorldOfTanks/mods/empty"));
  // Reads the link without following it: big.log was restored into another folder, so the target
  // does not exist beside the link.
  EXPECT_EQ(fs::read_symlink(restored.Path() + "WorldOfTanks/mods/link.log"), "big.log");
}

TEST_F(SevenZipArchiveTest, TrailingEntriesFromMemorySeeTheItemsAsExamined) {
  WriteFile(Source("a.txt"), "twelve bytes");
  fs::permissions(Source("a.txt"), fs::perms(0600));
  fs::create_symlink("a.txt", Source("l"));
  std::vector<RExaminedItem> seen;
  RArchiveOptions options;
  // Called with the items as the writer found them on disk; what it returns is added after them.
  // The copy in seen lets the checks run once the write is over.
  options.Trailing = [&](const std::vector<RExaminedItem>& examined) {
    seen = examined;
    return std::vector<RMemoryItem>{{"about.json", std::make_shared<const std::string>("{\"n\":2}")}};
  };
  ASSERT_TRUE(
      WriteZipArchive(kLibrary, Zip(), {{Source("a.txt"), "a.txt", false}, {Source("l"), "l", false}}, options).Ok);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Size, 12u);
  // The mode includes the file type: 0100000 for a regular file plus the permissions 0600.
  EXPECT_EQ(seen[0].Mode, 0100600u);
  EXPECT_TRUE(seen[0].HasTime);
  EXPECT_TRUE(seen[1].IsLink);
  // For a link the bytes are its target, not the content of the file behind it.
  EXPECT_EQ(*seen[1].Bytes, "a.txt");
  EXPECT_THAT(test::ZipNames(Zip()), ElementsAre("a.txt", "l", "about.json"));
  EXPECT_EQ(RunCommand("unzip -p " + test::ShellQuoted(Zip()) + " about.json").Output, "{\"n\":2}");
  // An entry from memory has no file to take a mode from and gets 0644.
  EXPECT_EQ(test::ZipEntries(Zip())["about.json"].Mode, "-rw-r--r--");
  EXPECT_TRUE(ArchiveIsSound(Zip()));
}

TEST_F(SevenZipArchiveTest, CopyStoresEveryEntry) {
  WriteFile(Source("a.log"), test::CompressibleText(100000));
  // An empty file must still get an entry of its own.
  WriteFile(Source("b.txt"), "");
  RArchiveOptions options;
  options.Method = ArchiveMethod::Copy;
  options.Level = 0;
  const RArchiveResult result =
      WriteZipArchive(kLibrary, Zip(), {{Source("a.log"), "a.log", false}, {Source("b.txt"), "b.txt", false}}, options);
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_TRUE(ArchiveIsSound(Zip()));
  for (const auto& [name, entry] : test::ZipEntries(Zip())) EXPECT_EQ(entry.Method, "stor") << name;
  EXPECT_EQ(test::ZipEntries(Zip()).size(), 2u);
}

TEST_F(SevenZipArchiveTest, ReplacesAnEarlierArchiveWhole) {
  WriteFile(Source("one.txt"), "1");
  WriteFile(Source("two.txt"), "2");
  ASSERT_TRUE(WriteZipArchive(kLibrary, Zip(), {{Source("one.txt"), "one.txt", false}}, {}).Ok);
  ASSERT_TRUE(WriteZipArchive(kLibrary, Zip(), {{Source("two.txt"), "two.txt", false}}, {}).Ok);
  // The second write replaces the archive and does not add to it: one.txt is gone.
  EXPECT_THAT(test::ZipNames(Zip()), ElementsAre("two.txt"));
  EXPECT_THAT(test::OtherFiles(output_.Path(), "out.zip"), IsEmpty());
}

TEST_F(SevenZipArchiveTest, ReportsProgressUpToTheTotal) {
  for (int i = 0; i < 6; ++i) WriteFile(Source("f" + std::to_string(i)), test::CompressibleText(400000));
  std::vector<RArchiveItem> items;
  for (int i = 0; i < 6; ++i) items.push_back({Source("f" + std::to_string(i)), "f" + std::to_string(i), false});
  std::mutex guard;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
  RArchiveOptions options;
  options.Progress = [&](std::uint64_t done, std::uint64_t total) {
    // The lock keeps the list whole should progress be reported from more than one thread.
    std::lock_guard lock(guard);
    calls.emplace_back(done, total);
  };
  ASSERT_TRUE(WriteZipArchive(kLibrary, Zip(), items, options).Ok);
  // back() on an empty vector is undefined, so the test has to stop here if nothing was reported.
  ASSERT_FALSE(calls.empty());
  // Six files of 400000 bytes make 2400000; the total may be higher but not lower.
  EXPECT_GE(calls.back().second, 6u * 400000u);
  EXPECT_EQ(calls.back().first, calls.back().second);
  // Equal neighbours are allowed, a step back is not.
  for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first);
}

// Every failure leaves the earlier archive byte for byte and no temporary file beside it.
class SevenZipArchiveFailureTest : public SevenZipArchiveTest {
 protected:
  void SetUp() override {
    WriteFile(Source("file.txt"), "data");
    // Plain text rather than a ZIP: the tests compare its bytes and never open it as an archive.
    WriteFile(Zip(), "the earlier archive");
  }
  // Anything besides out.zip in the output folder counts as a leftover, so a test that puts its
  // own files there must remove them before calling this.
  void ExpectEarlierArchiveKept() {
    EXPECT_EQ(ReadFile(Zip()), "the earlier archive");
    EXPECT_THAT(test::OtherFiles(output_.Path(), "out.zip"), IsEmpty());
  }
};

TEST_F(SevenZipArchiveFailureTest, UnusableLibrariesAreRefusedWithTheirReason) {
  WriteFile(output_.Path() + "junk/7z.so", "not a library");
  // Two files that cannot be loaded, then the three fake libraries: one without 7-Zip's exports,
  // one without GetModuleProp and one that reports interface type 1. The empty path is refused
  // with a reason of its own.
  const struct {
    std::string Library;
    std::string Reason;
  } cases[] = {
      {output_.Path() + "missing/7z.so", "cannot load"},
      {output_.Path() + "junk/7z.so", "cannot load"},
      {ZELVAR_FAKE_UNRELATED_LIB, "not a 7-Zip archive library"},
      {ZELVAR_FAKE_OLD_LIB, "older than 23.01"},
      {ZELVAR_FAKE_DESTRUCTOR_LIB, "destructor"},
      {"", "not known"},
  };
  for (const auto& c : cases) {
    const RArchiveResult result = WriteZipArchive(c.Library, Zip(), {{Source("file.txt"), "file.txt", false}}, {});
    EXPECT_FALSE(result.Ok) << c.Library;
    EXPECT_THAT(result.Message, HasSubstr(c.Reason)) << c.Library;
  }
  fs::remove_all(output_.Path() + "junk");
  ExpectEarlierArchiveKept();
}

TEST_F(SevenZipArchiveFailureTest, BadItemsAreRefusedBeforeWriting) {
  fs::create_directory(Source("folder"));
  // Archive paths that climb out, are absolute, have an empty part or are empty; then a missing
  // source, and sources whose kind differs from the folder flag in either direction.
  const struct {
    RArchiveItem Item;
    std::string Reason;
  } cases[] = {
      {{Source("file.txt"), "../escape.txt", false}, "archive path"},
      {{Source("file.txt"), "/abs.txt", false}, "archive path"},
      {{Source("file.txt"), "a//b.txt", false}, "archive path"},
      {{Source("file.txt"), "", false}, "archive path"},
      {{Source("gone.txt"), "gone.txt", false}, "gone.txt"},
      {{Source("folder"), "folder", false}, "is not a file"},
      {{Source("file.txt"), "file", true}, "is not a folder"},
  };
  for (const auto& c : cases) {
    const RArchiveResult result = WriteZipArchive(kLibrary, Zip(), {c.Item}, {});
    EXPECT_FALSE(result.Ok) << c.Item.ArchivePath;
    EXPECT_THAT(result.Message, HasSubstr(c.Reason)) << c.Item.ArchivePath;
  }
  RArchiveOptions tooHigh;
  // The rest of this call is valid, so the refusal can come only from the level.
  tooHigh.Level = 10;
  EXPECT_FALSE(WriteZipArchive(kLibrary, Zip(), {{Source("file.txt"), "file.txt", false}}, tooHigh).Ok);
  ExpectEarlierArchiveKept();
}

TEST_F(SevenZipArchiveFailureTest, StopRequestCancels) {
  WriteFile(Source("big.log"), test::CompressibleText(3000000));
  std::atomic<bool> stop{false};
  RArchiveOptions options;
  options.Method = ArchiveMethod::Copy;
  options.Level = 0;
  options.Stop = &stop;
  // The stop is raised by the first progress report, while the writer is at work. The 3000000
  // bytes of the first item are there to leave something to interrupt.
  options.Progress = [&](std::uint64_t, std::uint64_t) { stop = true; };
  const RArchiveResult result = WriteZipArchive(
      kLibrary, Zip(), {{Source("big.log"), "big.log", false}, {Source("file.txt"), "file.txt", false}}, options);
  EXPECT_FALSE(result.Ok);
  // Tells a stop from an error: the failure in the next test must leave this flag false.
  EXPECT_TRUE(result.Canceled);
  ExpectEarlierArchiveKept();
}

TEST_F(SevenZipArchiveFailureTest, SourceVanishingDuringTheWriteFailsNamingIt) {
  WriteFile(Source("first.log"), test::CompressibleText(3000000));
  RArchiveOptions options;
  options.Method = ArchiveMethod::Copy;
  options.Level = 0;
  // file.txt exists when the write begins and is removed at the first report, while the large item
  // before it is being stored. Later reports find it gone already; with the error code, remove
  // does not throw.
  options.Progress = [&](std::uint64_t, std::uint64_t) {
    std::error_code ec;
    fs::remove(Source("file.txt"), ec);
  };
  const RArchiveResult result = WriteZipArchive(
      kLibrary, Zip(), {{Source("first.log"), "first.log", false}, {Source("file.txt"), "file.txt", false}}, options);
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Canceled);
  EXPECT_THAT(result.Message, HasSubstr("file.txt"));
  ExpectEarlierArchiveKept();
}

TEST_F(SevenZipArchiveFailureTest, ArchiveThatCannotReplaceTheTargetFails) {
  const std::string folderTarget = output_.Path() + "taken.zip";
  // A folder with something in it cannot be replaced by renaming a file over it, so the write has
  // to fail at its target.
  fs::create_directories(folderTarget + "/inside");
  const RArchiveResult result = WriteZipArchive(kLibrary, folderTarget, {{Source("file.txt"), "file.txt", false}}, {});
  EXPECT_FALSE(result.Ok);
  EXPECT_THAT(result.Message, HasSubstr("taken.zip"));
  EXPECT_TRUE(fs::is_directory(folderTarget + "/inside"));
  // Removed before the last check, which would count this folder as a leftover.
  fs::remove_all(folderTarget);
  ExpectEarlierArchiveKept();
}

}  // namespace
}  // namespace zelvar
