// Cut and damaged executables: the reader must give "no version" or what is still sound,
// never crash, hang or read outside the file (the sanitizer build checks the last).
#include "platform/PeVersion.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/pe/PeFixtures.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::Put16;
using test::Put32;

constexpr const char* kDescription = "Мир танков 🛡";
constexpr const char* kVersion = "1.3.4.253";
// Expected where the translation is damaged: the reader then falls back to the default key, and
// this text shows which table was read.
constexpr const char* kEnglishDescription = "English description";  // the 040904E4 table

// Everything the parser gives, as one comparable text.
std::string Summary(const std::optional<RPeVersionInfo>& info) {
  // A missing version has a text of its own, so it differs from a version with empty fields.
  // Tables and strings keep their order, so a swap shows as well.
  if (!info) return "none";
  std::string s = FormatFileVersion(*info) + "|" + StringTableKey(*info);
  for (const RPeStringTable& table : info->StringTables) {
    s += "|" + table.Key;
    for (const auto& [name, value] : table.Strings) s += ";" + name + "=" + value;
  }
  return s;
}

// Runs each test for both architectures, as PE32+ and PE32 have optional headers of different size
// and the fields behind them move.
class Damaged : public ::testing::TestWithParam<const char*> {
 protected:
  std::string Arch() const { return GetParam(); }
};

// Only what the version needs is read, so a cut after the version data changes nothing.
TEST_P(Damaged, EveryCutBeforeTheVersionDataGivesNothingAndLaterOnesEverything) {
  std::string bytes = test::ReadPeFixture("versioned", Arch());
  std::string whole = Summary(ParsePeVersion(bytes));
  // If the whole file gave none, every early cut would pass without proving anything.
  ASSERT_NE(whole, "none");
  test::PeOffsets at = test::LocatePe(bytes);
  std::size_t versionEnd = at.VersionData + at.VersionSize;
  ASSERT_LE(versionEnd, bytes.size());

  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    std::string got = Summary(ParsePeVersion(std::string_view(bytes).substr(0, cut)));
    // The cut is a length: at versionEnd the last byte of the data is present, at versionEnd - 1
    // it is missing and nothing may be given.
    if (cut < versionEnd)
      ASSERT_EQ(got, "none") << "cut at " << cut;
    else
      ASSERT_EQ(got, whole) << "cut at " << cut;
  }
}

TEST_P(Damaged, CutFilesOnDiskHaveNoVersion) {
  std::string bytes = test::ReadPeFixture("versioned", Arch());
  test::PeOffsets at = test::LocatePe(bytes);
  test::TempTree dir;
  // One cut in each structure on the way: after MZ, inside the PE offset at 0x3C, in the PE
  // header, section table, resource root and data entry, and one byte short of the full version
  // data.
  for (std::size_t cut : {std::size_t{2}, std::size_t{0x3C + 2}, at.PeHeader + 10, at.ResourceSection + 20,
                          at.ResourceRoot + 8, at.DataEntry + 8, at.VersionData + at.VersionSize - 1}) {
    std::string path = dir.File("cut.exe", std::string_view(bytes).substr(0, cut));
    RFileVersionInfo info = GetFileInfo(path);
    EXPECT_EQ(info.Description, "") << "cut at " << cut;
    EXPECT_EQ(info.Version, "") << "cut at " << cut;
    EXPECT_EQ(GetFileVersionText(path), "0.0.0.0") << "cut at " << cut;
  }
}

struct Damage {
  const char* What;
  std::function<void(std::string&, const test::PeOffsets&)> Apply;
  const char* Description;
  // Separate from Description, as the version comes from the fixed information and the text from a
  // string table: one can survive the loss of the other.
  const char* Version;
};

// Alone, it stands for a directory at offset 0, which is the root itself.
constexpr std::uint32_t kSubdirectory = 0x80000000u;

std::size_t Block(const std::string& bytes, std::u16string_view key) { return test::FindVersionBlock(bytes, key); }

// Some numbers come from the layout. The directory count lies at 108 in PE32+ and at 92 in PE32,
// told apart by the magic's high byte; a count of 2 leaves out the resource entry, index 2. The
// fixed information starts at 40: 6 bytes of header and 32 of key with its NUL make 38, padded to
// a multiple of 4. It takes 52 bytes, so 51 is too short. A Translation block of 10 bytes has room
// for two letters after its header, and no terminator.
const Damage kDamages[] = {
    // Headers.
    {"PE header offset far beyond the end", [](auto& b, auto&) { Put32(b, 0x3C, 0xFFFFFFF0); }, "", ""},
    {"more sections than the file holds", [](auto& b, auto& o) { Put16(b, o.PeHeader + 6, 0xFFFF); }, "", ""},
    {"no optional header", [](auto& b, auto& o) { Put16(b, o.PeHeader + 20, 0); }, "", ""},
    {"unknown optional header magic", [](auto& b, auto& o) { Put16(b, o.OptionalHeader, 0x107); }, "", ""},
    {"data directories end before the resource entry",
     [](auto& b, auto& o) { Put32(b, o.OptionalHeader + (b[o.OptionalHeader + 1] == 2 ? 108 : 92), 2); }, "", ""},
    {"resource section's data beyond the end", [](auto& b, auto& o) { Put32(b, o.ResourceSection + 20, 0x7FFFFFFF); },
     "", ""},
    {"resource section ends inside the version block",
     [](auto& b, auto& o) {
       // Ends 8 bytes into the version data: past the 6-byte header, within the key. Both sizes
       // are set, so neither can still cover the data.
       auto inside = static_cast<std::uint32_t>(o.VersionData - o.ResourceRoot + 8);
       Put32(b, o.ResourceSection + 8, inside);
       Put32(b, o.ResourceSection + 16, inside);
     },
     "", ""},
    {"absurd section sizes change nothing inside the file",
     [](auto& b, auto& o) {
       // Added to a start in 32 bits this wraps: 0x1000 + 0xFFFFFFFF is 0xFFF. The expected result
       // is still that of the intact file.
       Put32(b, o.ResourceSection + 8, 0xFFFFFFFF);
       Put32(b, o.ResourceSection + 16, 0xFFFFFFFF);
     },
     kDescription, kVersion},
    // The resource directory.
    {"type entry loops to the root", [](auto& b, auto& o) { Put32(b, o.TypeEntry + 4, kSubdirectory); }, "", ""},
    {"name entry loops to the root", [](auto& b, auto& o) { Put32(b, o.NameEntry + 4, kSubdirectory); }, "", ""},
    {"language entry is a directory holding itself",
     [](auto& b, auto& o) {
       // Less 16 is the start of the directory holding this entry, so the entry leads back to it;
       // following directories without a limit on depth would never end.
       Put32(b, o.LanguageEntry + 4, kSubdirectory | static_cast<std::uint32_t>(o.LanguageEntry - 16 - o.ResourceRoot));
     },
     "", ""},
    {"language entry takes the root for a data entry", [](auto& b, auto& o) { Put32(b, o.LanguageEntry + 4, 0); }, "",
     ""},
    {"directory offset beyond the section",
     [](auto& b, auto& o) { Put32(b, o.TypeEntry + 4, kSubdirectory | 0x7FFFFFF0); }, "", ""},
    {"absurd entry count", [](auto& b, auto& o) { Put16(b, o.ResourceRoot + 14, 0xFFFF); }, "", ""},
    {"resource data of absurd size", [](auto& b, auto& o) { Put32(b, o.DataEntry + 4, 0xFFFFFFFF); }, "", ""},
    {"resource data outside every section", [](auto& b, auto& o) { Put32(b, o.DataEntry, 0xFFFFFF00); }, "", ""},
    {"resource data shorter than the version block",
     [](auto& b, auto& o) { Put32(b, o.DataEntry + 4, static_cast<std::uint32_t>(o.VersionSize - 4)); }, "", ""},
    // The version blocks.
    {"root block longer than the resource", [](auto& b, auto& o) { Put16(b, o.VersionData, 0xFFFF); }, "", ""},
    {"root block shorter than its header", [](auto& b, auto& o) { Put16(b, o.VersionData, 4); }, "", ""},
    {"zero-length string information block", [](auto& b, auto&) { Put16(b, Block(b, u"StringFileInfo"), 0); }, "",
     kVersion},
    {"string table overruns its parent", [](auto& b, auto&) { Put16(b, Block(b, u"041904E3"), 0xFFFF); }, "", kVersion},
    {"fixed information with a wrong signature", [](auto& b, auto& o) { Put32(b, o.VersionData + 40, 0xFEEF04BE); },
     kDescription, ""},
    {"fixed information shorter than its structure", [](auto& b, auto& o) { Put16(b, o.VersionData + 2, 51); },
     kDescription, ""},
    {"translation shorter than one entry", [](auto& b, auto&) { Put16(b, Block(b, u"Translation") + 2, 2); },
     kEnglishDescription, kVersion},
    {"translation key without its terminator", [](auto& b, auto&) { Put16(b, Block(b, u"Translation"), 10); },
     kEnglishDescription, kVersion},
    {"lone surrogate in the description", [](auto& b, auto&) { Put16(b, test::FindUtf16(b, u"Мир"), 0xD800); },
     "\xEF\xBF\xBDир танков 🛡", kVersion},
};

TEST_P(Damaged, DamagedStructuresGiveOnlyWhatIsSound) {
  const std::string original = test::ReadPeFixture("versioned", Arch());
  // Taken once from the intact file, since LocatePe follows the very pointers that some damages
  // break.
  const test::PeOffsets offsets = test::LocatePe(original);
  test::TempTree dir;
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.What);
    std::string bytes = original;
    d.Apply(bytes, offsets);
    // A damage that writes what was already there would test nothing.
    ASSERT_NE(bytes, original);
    std::string path = dir.File("damaged.exe", bytes);
    RFileVersionInfo info = GetFileInfo(path);
    EXPECT_EQ(info.Description, d.Description);
    EXPECT_EQ(info.Version, d.Version);
    EXPECT_EQ(Summary(ParsePeVersion(bytes)), Summary(ReadPeVersion(path)));
  }
}

INSTANTIATE_TEST_SUITE_P(Architectures, Damaged, ::testing::ValuesIn(test::kArchitectures),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zelvar
