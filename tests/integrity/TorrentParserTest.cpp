/*
 * Pins down how ParseTorrentFiles turns bencoded data into a list of file names and sizes,
 * including what it tolerates and what it refuses. A table of hand-written inputs fixes the
 * grammar, further tests probe the integer, depth and node limits, and one calls ReadDictionary
 * directly to check the position recorded for the info dictionary. The last tests use torrents
 * written by mktorrent, compared with transmission-show and then cut at each length.
 */
#include "integrity/TorrentParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "TestTorrents.h"
#include "tests/support/TempTree.h"

namespace zelvar {

namespace {

using test::TempTree;
using testing::MakeTorrent;

struct Case {
  const char* what;
  std::string data;
  bool ok;
  AFileInfo files;
};

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TorrentParser, ReadsTheGrammarAsDescribed) {
  // In the data a string is its length, a separator and its bytes, an integer stands between i and
  // e, and d or l opens a container that e closes. So "6:lengthi42e" is the key length with the
  // value 42. In "i4-2e" the digits give 42 and the sign, wherever it stands, makes it -42.
  const Case cases[] = {
      {"single file inside info", "d4:infod6:lengthi42e4:name5:a.txtee", true, {{"a.txt", 42}}},
      {"a final .torrent is cut", "d4:infod6:lengthi1e4:name14:client.torrentee", true, {{"client", 1}}},
      {"the cut is case-sensitive", "d4:infod6:lengthi1e4:name9:a.TORRENTee", true, {{"a.TORRENT", 1}}},
      {"the name may be only the suffix", "d4:infod6:lengthi1e4:name8:.torrentee", true, {{"", 1}}},
      {"single file without a name", "d4:infod6:lengthi5eee", true, {{"", 5}}},
      {"files without an info wrapper", "d5:filesld6:lengthi7e4:pathl1:a1:beeee", true, {{"a/b", 7}}},
      {"the root name is not prefixed", "d4:infod5:filesld6:lengthi3e4:pathl1:xeee4:name4:rootee", true, {{"x", 3}}},
      {"missing length is 0, missing path is skipped",
       "d5:filesld4:pathl1:aeed6:lengthi9eed6:lengthi2e4:pathl1:beeee",
       true,
       {{"a", 0}, {"b", 2}}},
      {"an empty path list gives an empty name", "d5:filesld6:lengthi1e4:pathleeee", true, {{"", 1}}},
      {"a minus sign anywhere makes it negative", "d6:lengthi4-2e4:name1:fe", true, {{"f", -42}}},
      {"a length given as a string reads 0", "d6:length2:424:name1:fe", true, {{"f", 0}}},
      {"a name given as an integer reads empty", "d6:lengthi1e4:namei5ee", true, {{"", 1}}},
      {"a path element given as an integer reads empty",
       "d5:filesld6:lengthi1e4:pathl1:ai3e1:beeee",
       true,
       {{"a//b", 1}}},
      {"an unknown type byte stores nothing for its key", "d4:namex6:lengthi8ee", true, {{"", 8}}},
      {"the later of two equal keys wins", "d6:lengthi1e6:lengthi2e4:name1:ae", true, {{"a", 2}}},
      {"keys are case-sensitive", "d6:Lengthi1e4:name1:ae", true, {}},
      {"a dictionary with neither length nor files", "d4:infod4:name1:aee", true, {}},
      {"unknown bytes inside a list are skipped", "d5:filesld6:lengthi1e4:pathl1:a?1:beeee", true, {{"a/b", 1}}},
      {"data ending inside the root keeps what was read", "d6:lengthi6e4:name1:a", true, {{"a", 6}}},
      {"a separator other than ':' is accepted", "d6_lengthi6e4:name1:ae", true, {{"a", 6}}},
      {"an empty key stores nothing", "d0:i1e6:lengthi3ee", true, {{"", 3}}},
      {"empty data", "", false, {}},
      {"a list root", "l6:lengthi1ee", false, {}},
      {"a string root", "4:spam", false, {}},
      {"a root ended by a byte that is no key", "d6:lengthi1ex", false, {}},
      {"info that is no dictionary", "d4:infol6:lengthi1eee", false, {}},
      {"files that is no list", "d5:filesd1:ai1eee", false, {}},
      {"a files element that is no dictionary", "d5:filesli1eee", false, {}},
      {"a path that is no list", "d5:filesld4:path1:aeee", false, {}},
      {"a length that is a container", "d6:lengthlee", false, {}},
      {"a string running past the data", "d4:infod6:lengthi1e4:name9:abcee", false, {}},
      {"a string length beyond 32 bits", "d2147483648:x", false, {}},
      {"the largest string length, with little data", "d6:lengthi1e4:name2147483647:abc", false, {}},
      {"an integer beyond 64 bits", "d6:lengthi9223372036854775808ee", false, {}},
  };
  for (const Case& c : cases) {
    // Starts with an old entry to show that the caller's list is not merely added to: the entry
    // must be gone after a failure as well as after a success.
    AFileInfo files{{"stale", 1}};
    EXPECT_EQ(ParseTorrentFiles(c.data, files), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(files, c.files) << c.what;
    } else {
      for (const RFileInfo& f : files) EXPECT_NE(f.FileName, "stale") << c.what;
    }
  }
}

// 9223372036854775807 is the largest signed 64-bit value. One more is refused, as the last row of
// the table shows.
TEST(TorrentParser, LargestIntegerStillReads) {
  AFileInfo files;
  ASSERT_TRUE(ParseTorrentFiles("d6:lengthi9223372036854775807e4:name1:ae", files));
  EXPECT_EQ(files, (AFileInfo{{"a", INT64_MAX}}));
}

// The reader adds _info_start and _info_length itself; they are not keys in the data. Here "d",
// "8:announce", "3:url" and "4:info" take 1 + 10 + 5 + 6 bytes, so info starts at 22 and is 22
// bytes long, from its d to its own e. The key z after it shows that the length stops there.
TEST(TorrentParser, InfoDictionaryIsLocatedInTheData) {
  const std::string data = "d8:announce3:url4:infod6:lengthi1e4:name1:ae1:zi0ee";
  TBencodeStream stream(data);
  char first = 0;
  // ReadDictionary expects the opening d to have been consumed. The recorded start still counts
  // from the beginning of the data.
  ASSERT_TRUE(stream.ReadByte(first));
  const auto root = ReadDictionary(stream);
  ASSERT_TRUE(root);
  const auto& dictionary = std::get<TBencodeDictionary>(root->Value);
  const auto start = std::get<TIntString>(dictionary.at("_info_start")->Value).Int;
  const auto length = std::get<TIntString>(dictionary.at("_info_length")->Value).Int;
  EXPECT_EQ(data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)), "d6:lengthi1e4:name1:ae");
}

TEST(TorrentParser, NestingAndNodeCountAreBounded) {
  AFileInfo files;
  // The root dictionary is the first level.
  const auto nested = [](int lists) {
    // nested(2) gives "d1:xllee6:lengthi1ee". With the root as the first level, kMaxBencodeDepth -
    // 1 lists reach the limit exactly and one more goes over it.
    return "d1:x" + Repeat("l", static_cast<std::size_t>(lists)) + Repeat("e", static_cast<std::size_t>(lists)) +
           "6:lengthi1ee";
  };
  EXPECT_TRUE(ParseTorrentFiles(nested(kMaxBencodeDepth - 1), files));
  EXPECT_FALSE(ParseTorrentFiles(nested(kMaxBencodeDepth), files));
  EXPECT_FALSE(ParseTorrentFiles(Repeat("l", 1'000'000), files));  // no stack overflow

  // Every empty list is a node that two bytes declare.
  const auto flat = [](std::size_t lists) { return "d1:xl" + Repeat("le", lists) + "e6:lengthi1ee"; };
  // The root, the outer list and the length value are nodes too, so the accepted case stays 10
  // below the limit to leave room for them.
  EXPECT_TRUE(ParseTorrentFiles(flat(kMaxBencodeNodes - 10), files));
  EXPECT_FALSE(ParseTorrentFiles(flat(kMaxBencodeNodes), files));
}

// Real torrents: mktorrent writes them, transmission-show is the independent reader.
// The names transmission-show lists under FILES, in the torrent's order.
std::vector<std::string> TransmissionFileNames(const std::filesystem::path& torrent) {
  std::istringstream lines(test::RunShellCommand("transmission-show -u " + test::ShellQuoted(torrent.string())).Output);
  std::vector<std::string> names;
  std::string line;
  bool inFiles = false;
  while (std::getline(lines, line)) {
    if (line == "FILES") {
      inFiles = true;
      continue;
    }
    // Skips what comes before the FILES heading, and lines too short to hold the two-character
    // indent and a name.
    if (!inFiles || line.size() < 3) continue;
    // Cuts the indent and the size: "  client/a.txt (5 B)" has its last " (" at 14, so 12
    // characters from position 2 give "client/a.txt". Searching from the end keeps a name that
    // itself contains " (" whole.
    names.push_back(line.substr(2, line.rfind(" (") - 2));
  }
  return names;
}

TEST(TorrentParser, AgreesWithTransmissionOnRealTorrents) {
  TempTree t;
  // The tree mixes what could trip a reader: files longer than one piece of 2^16 bytes, a space, a
  // # and Cyrillic letters in names, and an empty file.
  t.File("client/res/packages/gui.pkg", std::string(300000, 'g'));
  t.File("client/res/Common Test #806/файл.xml", "<root/>");
  t.File("client/win64/WorldOfTanks.exe", std::string(70000, 'x'));
  t.File("client/empty.txt", "");
  t.File("single.torrent", "one file whose name ends like a torrent");
  const auto multi = t.Path("multi.torrent");
  const auto single = t.Path("single.file.torrent");
  ASSERT_TRUE(MakeTorrent(t.Path("client"), multi, 16));
  ASSERT_TRUE(MakeTorrent(t.Path("single.torrent"), single, 18));

  AFileInfo files;
  ASSERT_TRUE(ParseTorrentFiles(test::ReadWholeFile(multi), files));
  const auto expected = TransmissionFileNames(multi);
  ASSERT_EQ(files.size(), 4u);
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // transmission-show puts the torrent's root name in front and the parser leaves it out, so it
    // is added here. Comparing by index also checks that both keep the same order.
    EXPECT_EQ("client/" + files[i].FileName, expected[i]);
    EXPECT_EQ(files[i].Size,
              static_cast<std::int64_t>(std::filesystem::file_size(t.Path("client/" + files[i].FileName))))
        << files[i].FileName;
  }

  ASSERT_TRUE(ParseTorrentFiles(test::ReadWholeFile(single), files));
  EXPECT_EQ(TransmissionFileNames(single), std::vector<std::string>{"single.torrent"});
  // The parser cuts the final .torrent from the name, which transmission-show leaves in place. 39
  // is the length of the text written to the file above.
  EXPECT_EQ(files, (AFileInfo{{"single", 39}}));
}

TEST(TorrentParser, TruncatedRealTorrentNeverReadsPastTheData) {
  TempTree t;
  t.File("client/a.bin", std::string(5000, 'a'));
  t.File("client/b/c.bin", std::string(7000, 'c'));
  const auto torrent = t.Path("t.torrent");
  ASSERT_TRUE(MakeTorrent(t.Path("client"), torrent, 15));
  const std::string whole = test::ReadWholeFile(torrent);
  // Each prefix in its own allocation, so the sanitizer sees any read beyond it.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const auto copy = std::make_unique<char[]>(n + 1);
    std::copy_n(whole.data(), n, copy.get());
    AFileInfo files;
    // The result is ignored because either is allowed: data that ends inside the root can still
    // succeed with what was read. What counts is that no read goes past the end.
    ParseTorrentFiles(std::string_view(copy.get(), n), files);
  }
  AFileInfo files;
  // The uncut data must parse, which shows that the prefixes came from a valid torrent.
  EXPECT_TRUE(ParseTorrentFiles(whole, files));
  EXPECT_EQ(files.size(), 2u);
}

}  // namespace
}  // namespace zelvar
