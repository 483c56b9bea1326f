// The ZIP reader over 7-Zip's real library, on archives of our writer and of Info-ZIP's zip,
// with 7z's listing as the judge of sizes and CRCs.
#include "cleanup/SevenZipReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <sys/stat.h>

#include "cleanup/BackupCheck.h"
#include "cleanup/SevenZipArchive.h"
#include "tests/cleanup/ArchiveTestSupport.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::ShellQuoted;
using test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The path comes from the build as a macro, so writer and reader load the same library file here.
const std::string kLibrary = ZELVAR_SEVENZIP_LIB;

// 7z's own view of each file entry: path -> (size, CRC).
std::map<std::string, std::pair<std::uint64_t, std::uint32_t>> SevenZipListing(const std::string& zip) {
  // Folders stay out of the map: their CRC line has no value, and only a line with one adds an
  // entry.
  std::map<std::string, std::pair<std::uint64_t, std::uint32_t>> out;
  std::istringstream lines(RunCommand("7z l -slt " + ShellQuoted(zip)).Output);
  std::string line, path, size;
  while (std::getline(lines, line)) {
    // The listing gives one "Key = value" line per property, with Path and Size ahead of CRC
    // inside an entry's block. Both are therefore remembered until the CRC line stores them. The
    // offsets are the prefix lengths: 7 for "Path = " and "Size = ", 6 for "CRC = ", whose value
    // is hexadecimal.
    if (line.starts_with("Path = "))
      path = line.substr(7);
    else if (line.starts_with("Size = "))
      size = line.substr(7);
    else if (line.starts_with("CRC = ") && line.size() > 6)
      out[path] = {std::stoull(size), static_cast<std::uint32_t>(std::stoul(line.substr(6), nullptr, 16))};
  }
  return out;
}

// Keeps what it is given in memory, with the verdict.
class TMemorySink final : public IZipEntrySink {
 public:
  // Both maps are held by reference and belong to the test, so they must outlive the sink. Many
  // sinks share them, each under its own path.
  TMemorySink(std::map<std::string, std::string>& bytes, std::map<std::string, std::string>& verdicts, std::string path)
      : bytes_(bytes), verdicts_(verdicts), path_(std::move(path)) {}
  bool Write(const char* data, std::size_t size) override {
    // Data may come in several pieces, so each is appended. The key appears with the first piece.
    bytes_[path_].append(data, size);
    return true;
  }
  // An empty error means success. It is stored as "ok" because looking up a path that was never
  // finished also yields an empty string, and the two must differ.
  void Finish(const std::string& error) override { verdicts_[path_] = error.empty() ? "ok" : error; }

 private:
  std::map<std::string, std::string>& bytes_;
  std::map<std::string, std::string>& verdicts_;
  std::string path_;
};

// Tests put their input under source_ and the archive under output_. The source tree sits behind a
// pointer so that one test can replace it between two rounds while Zip() keeps naming the same
// path.
class SevenZipReaderTest : public ::testing::Test {
 protected:
  std::string Source(const std::string& relative) const { return source_->Path() + relative; }
  std::string Zip() const { return output_.Path() + "out.zip"; }

  // Our writer's archive: compressible, incompressible, read-only, Cyrillic, a folder, a link.
  void WriteSample(ArchiveMethod method) {
    // The order of the items passed to the writer below becomes the order of the entries, and
    // tests rely on it: 0 is big.log, 1 the random x.swf, 2 the read-only file, 3 the folder, 4
    // the link.
    WriteFile(Source("big.log"), test::CompressibleText(300000));
    WriteFile(Source("x.swf"), test::RandomBytes(70000, 3));
    WriteFile(Source("Привет.txt"), "текст");
    fs::permissions(Source("Привет.txt"), fs::perms(0444));
    fs::create_directory(Source("empty"));
    // The target is later compared as text only, so nothing has to exist where it points. This
    // call throws if the name is already there, so a second sample needs a fresh source tree.
    fs::create_symlink("../big.log", Source("link.log"));
    RArchiveOptions options;
    options.Method = method;
    options.Level = method == ArchiveMethod::Copy ? 0 : 5;
    const RArchiveResult written = WriteZipArchive(kLibrary, Zip(),
                                                   {{Source("big.log"), "mods/big.log", false},
                                                    {Source("x.swf"), "Disk D/x.swf", false},
                                                    {Source("Привет.txt"), "res_mods/Привет.txt", false},
                                                    {Source("empty"), "mods/empty", true},
                                                    {Source("link.log"), "mods/link.log", false}},
                                                   options);
    ASSERT_TRUE(written.Ok) << written.Message;
  }

  // Returns null when the archive does not open. The reason is reported by EXPECT, since ASSERT
  // works only in functions returning void, so callers must check the pointer before using it.
  std::unique_ptr<TZipReader> OpenZip() {
    TZipReader::ROpened opened = TZipReader::Open(kLibrary, Zip());
    EXPECT_TRUE(opened.Reader) << opened.Error;
    return std::move(opened.Reader);
  }

  // Asks for every index, folders included, and lets the reader request a sink by entry. The
  // result is in the two maps, keyed by path, once Extract returns.
  RZipReadResult ExtractAll(TZipReader& reader, std::map<std::string, std::string>& bytes,
                            std::map<std::string, std::string>& verdicts) {
    std::vector<std::uint32_t> all;
    for (const auto& e : reader.Entries()) all.push_back(e.Index);
    return reader.Extract(
        all, [&](const RZipEntryInfo& e) { return std::make_unique<TMemorySink>(bytes, verdicts, e.Path); });
  }

  std::unique_ptr<test::TempTree> source_ = std::make_unique<test::TempTree>();
  test::TempTree output_;
};

TEST_F(SevenZipReaderTest, ListsTestsAndExtractsOurArchives) {
  for (const ArchiveMethod method : {ArchiveMethod::Deflate64, ArchiveMethod::Copy}) {
    SCOPED_TRACE(method == ArchiveMethod::Copy ? "copy" : "deflate64");
    // Replaced before each round because WriteSample cannot create its link twice in one tree.
    source_ = std::make_unique<test::TempTree>();
    WriteSample(method);
    const auto reader = OpenZip();
    ASSERT_TRUE(reader);
    std::vector<std::string> paths;
    for (const auto& e : reader->Entries()) paths.push_back(e.Path);
    EXPECT_THAT(paths,
                ElementsAre("mods/big.log", "Disk D/x.swf", "res_mods/Привет.txt", "mods/empty", "mods/link.log"));

    const auto judged = SevenZipListing(Zip());
    struct stat source {};
    ASSERT_EQ(lstat(Source("big.log").c_str(), &source), 0);
    for (const RZipEntryInfo& e : reader->Entries()) {
      SCOPED_TRACE(e.Path);
      EXPECT_TRUE(e.HasTime);
      // Only the file type bits are compared for a folder. The loop then moves on, because the
      // listing map has no folders to look up.
      if (e.IsFolder) {
        EXPECT_EQ(e.Mode & 0170000, 0040000u);
        continue;
      }
      // Fatal, because at() below would throw for a path that 7z did not list.
      ASSERT_TRUE(judged.count(e.Path));
      EXPECT_EQ(e.Size, judged.at(e.Path).first);
      EXPECT_TRUE(e.HasCrc);
      EXPECT_EQ(e.Crc, judged.at(e.Path).second);
    }
    const RZipEntryInfo& log = reader->Entries()[0];
    // The whole mode is compared, file type bits as well as permissions.
    EXPECT_EQ(log.Mode, static_cast<std::uint32_t>(source.st_mode));
    // Stored in 100-ns steps.
    const std::int64_t sourceNs = source.st_mtim.tv_sec * 1000000000LL + source.st_mtim.tv_nsec;
    // Integer division drops the last two digits: a source time ending in 123456789 ns is expected
    // back as 123456700.
    EXPECT_EQ(log.ModifiedNs, sourceNs / 100 * 100);
    EXPECT_EQ(reader->Entries()[2].Mode & 07777, 0444u);
    EXPECT_TRUE(reader->Entries()[3].IsFolder);
    EXPECT_TRUE(reader->Entries()[4].IsLink);
    EXPECT_EQ(reader->Entries()[4].LinkTarget, "../big.log");
    EXPECT_FALSE(reader->Entries()[0].IsLink);

    const RZipReadResult tested = reader->Test();
    EXPECT_TRUE(tested.Ok) << tested.Message;

    std::map<std::string, std::string> bytes, verdicts;
    const RZipReadResult extracted = ExtractAll(*reader, bytes, verdicts);
    EXPECT_TRUE(extracted.Ok) << extracted.Message;
    EXPECT_EQ(bytes["mods/big.log"], test::ReadFile(Source("big.log")));
    EXPECT_EQ(bytes["Disk D/x.swf"], test::ReadFile(Source("x.swf")));
    EXPECT_EQ(bytes["res_mods/Привет.txt"], "текст");
    // A link's data is its target text, so extraction hands that to the sink like any file's
    // content.
    EXPECT_EQ(bytes["mods/link.log"], "../big.log");
    // count() looks without inserting, whereas [] would create the entry it is asked about.
    EXPECT_EQ(verdicts.count("mods/empty"), 0u);  // folders get no sink
    EXPECT_EQ(verdicts["mods/big.log"], "ok");
  }
}

TEST_F(SevenZipReaderTest, ReadsInfoZipArchivesWithLinks) {
  WriteFile(Source("tree/a.txt"), "alpha");
  fs::create_symlink("a.txt", Source("tree/l"));
  // The shell changes into the folder so that the stored names carry no path. The option -y makes
  // zip store the link itself instead of the file it points to.
  ASSERT_EQ(
      RunCommand("cd " + ShellQuoted(Source("tree")) + " && zip -q -y " + ShellQuoted(Zip()) + " a.txt l").ExitCode, 0);
  const auto reader = OpenZip();
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->Entries().size(), 2u);
  EXPECT_EQ(reader->Entries()[0].Path, "a.txt");
  EXPECT_EQ(reader->Entries()[0].Size, 5u);
  EXPECT_TRUE(reader->Entries()[1].IsLink);
  EXPECT_EQ(reader->Entries()[1].LinkTarget, "a.txt");
  EXPECT_TRUE(reader->Test().Ok);
}

TEST_F(SevenZipReaderTest, DamagedDataFailsTheTestAndTheEntrysSink) {
  // Stored without compression, so the source file's bytes can be searched for in the archive as
  // they are.
  WriteSample(ArchiveMethod::Copy);
  // Flip one byte inside the stored random file's data: the headers stay sound.
  std::string zip = test::ReadFile(Zip());
  const std::string noise = test::ReadFile(Source("x.swf"));
  // 64 random bytes taken from offset 1000 are long enough to match in one place only. The match
  // is the first byte of that piece.
  const std::size_t at = zip.find(noise.substr(1000, 64));
  ASSERT_NE(at, std::string::npos);
  // XOR with a value other than zero changes the byte whatever it was.
  zip[at] = static_cast<char>(zip[at] ^ 0x5A);
  WriteFile(Zip(), zip);

  const auto reader = OpenZip();
  ASSERT_TRUE(reader);
  const RZipReadResult tested = reader->Test();
  EXPECT_FALSE(tested.Ok);
  // Index 1 is x.swf in WriteSample's order.
  EXPECT_THAT(tested.BadEntries, ElementsAre(1u));
  EXPECT_THAT(tested.Message, HasSubstr("Disk D/x.swf"));
  EXPECT_THAT(tested.Message, HasSubstr("CRC"));

  std::map<std::string, std::string> bytes, verdicts;
  // One bad entry fails the whole result, yet the others are still extracted and get their own
  // verdict.
  EXPECT_FALSE(ExtractAll(*reader, bytes, verdicts).Ok);
  EXPECT_EQ(verdicts["Disk D/x.swf"], "CRC error");
  EXPECT_EQ(verdicts["mods/big.log"], "ok");
}

TEST_F(SevenZipReaderTest, UnreadableArchivesAreRefusedWithTheirReason) {
  WriteSample(ArchiveMethod::Deflate64);
  const std::string whole = test::ReadFile(Zip());
  const std::string dir = output_.Path();
  WriteFile(dir + "truncated.zip", whole.substr(0, whole.size() / 2));
  // The record that closes a ZIP takes at least 22 bytes, so losing 10 breaks it while all entry
  // data is still there.
  WriteFile(dir + "no-end.zip", whole.substr(0, whole.size() - 10));
  WriteFile(dir + "text.zip", "just some text, not an archive\n");
  WriteFile(dir + "empty.zip", "");
  // The archive behind these 17 bytes is whole. It is refused because it does not start the file.
  WriteFile(dir + "prefixed.zip", "MZ junk in front\n" + whole);
  fs::create_directory(dir + "folder.zip");
  // Reason is only a part of the expected message. For the missing file it is the name, so the
  // message must say which file was meant.
  const struct {
    std::string Name;
    std::string Reason;
  } cases[] = {
      {"truncated.zip", "unexpected end"}, {"no-end.zip", "unexpected end"}, {"text.zip", "not a ZIP"},
      {"empty.zip", "not a ZIP"},          {"prefixed.zip", "not a ZIP"},    {"folder.zip", "not a file"},
      {"missing.zip", "missing.zip"},
  };
  for (const auto& c : cases) {
    const TZipReader::ROpened opened = TZipReader::Open(kLibrary, dir + c.Name);
    EXPECT_FALSE(opened.Reader) << c.Name;
    EXPECT_THAT(opened.Error, HasSubstr(c.Reason)) << c.Name;
  }
  // The archive is a good one here, so the failure can only come from the library path.
  EXPECT_THAT(TZipReader::Open(output_.Path() + "no/7z.so", Zip()).Error, HasSubstr("cannot load"));
}

// The backup's check splits the test over several readers; a damaged entry in any share fails it.
TEST_F(SevenZipReaderTest, TheBackupCheckOnSeveralThreadsFindsADamagedEntry) {
  std::vector<RArchiveItem> items;
  std::vector<RExpectedEntry> expected;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "f" + std::to_string(i);
    // Sizes run from 20000 to 25000 and each file has its own seed, so a piece of f4 is not found
    // in another file's data.
    WriteFile(Source(name), test::RandomBytes(20000 + 1000 * i, 10 + i));
    items.push_back({Source(name), name, false});
    expected.push_back({name, Source(name), 20000u + 1000u * i});
  }
  RArchiveOptions copy;
  copy.Method = ArchiveMethod::Copy;
  copy.Level = 0;
  ASSERT_TRUE(WriteZipArchive(kLibrary, Zip(), items, copy).Ok);
  const RBackupCheck sound = CheckBackupArchive(kLibrary, Zip(), expected, nullptr, 1);
  EXPECT_TRUE(sound.Ok) << sound.Message;
  EXPECT_EQ(sound.Sources.size(), 6u);

  std::string zip = test::ReadFile(Zip());
  // Offset 5000 lies well inside f4, which has 24000 bytes. Flipping the lowest bit of one byte is
  // enough to break its CRC.
  const std::size_t at = zip.find(test::ReadFile(Source("f4")).substr(5000, 64));
  ASSERT_NE(at, std::string::npos);
  zip[at] = static_cast<char>(zip[at] ^ 1);
  WriteFile(Zip(), zip);
  const RBackupCheck damaged = CheckBackupArchive(kLibrary, Zip(), expected, nullptr, 1);
  EXPECT_FALSE(damaged.Ok);
  EXPECT_THAT(damaged.Message, HasSubstr("f4: CRC error"));
  // A failed check hands out no sources at all, not even those of the five sound entries.
  EXPECT_TRUE(damaged.Sources.empty());
}

TEST_F(SevenZipReaderTest, StopCancelsTheTest) {
  WriteFile(Source("big.log"), test::CompressibleText(4000000));
  ASSERT_TRUE(WriteZipArchive(kLibrary, Zip(), {{Source("big.log"), "big.log", false}}, {}).Ok);
  const auto reader = OpenZip();
  ASSERT_TRUE(reader);
  std::atomic<bool> stop{false};
  RZipReadControl control;
  // The control holds only the address, so the flag must live until Test returns.
  control.Stop = &stop;
  // The first progress call sets the flag, so the case depends on progress being reported before
  // the data ends.
  control.Progress = [&](std::uint64_t, std::uint64_t) { stop = true; };
  const RZipReadResult tested = reader->Test(control);
  EXPECT_FALSE(tested.Ok);
  // Canceled tells a stop from damage, as Ok is false for both.
  EXPECT_TRUE(tested.Canceled);
}

}  // namespace
}  // namespace zelvar
