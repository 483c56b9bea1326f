// Version resources of executables built by the mingw-w64 toolchain, and files that are
// not executables at all.
#include "platform/PeVersion.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/FolderPath.h"
#include "tests/platform/pe/PeFixtures.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::ReadPeFixture;

struct ToolchainCase {
  const char* Name;
  const char* Description;
  const char* Version;  // empty: no version
};

// Description comes from a string table, Version from the fixed information, so missing_table
// still has 2.0.0.1. In 65535.0.1.40000 two parts exceed 32767 and would turn negative if read as
// signed 16-bit numbers.
const ToolchainCase kToolchainCases[] = {
    // The translation picks the second table; a character beyond the BMP survives.
    {"versioned", "Мир танков 🛡", "1.3.4.253"},
    // No translation: the default key, matched without regard to letter case.
    {"no_translation", "Default table", "65535.0.1.40000"},
    // The translated table is missing: no other table stands in.
    {"missing_table", "", "2.0.0.1"},
    // Two languages of the version resource: US English is taken.
    {"languages", "", "7.0.0.9"},
    {"rcdata_only", "", ""},
    {"no_resources", "", ""},
};

// Found by GoogleTest through the type's namespace; without it a failure would print the raw bytes
// of the struct, which are pointers.
void PrintTo(const ToolchainCase& c, std::ostream* os) { *os << c.Name; }

// Each of the 6 executables meets both architectures, which makes 12 pairs for each test.
class ToolchainBuilt : public ::testing::TestWithParam<std::tuple<ToolchainCase, const char*>> {};

TEST_P(ToolchainBuilt, GivesDescriptionAndVersion) {
  const auto& [c, arch] = GetParam();
  std::string path = test::PeFixturePath(c.Name, arch);
  // Needed for the cases that expect empty results: a missing file gives the same.
  ReadPeFixture(c.Name, arch);  // fails clearly when the executable was not built

  RFileVersionInfo info = GetFileInfo(path);
  EXPECT_EQ(info.Description, c.Description);
  EXPECT_EQ(info.Version, c.Version);
  EXPECT_EQ(GetFileVersion(path), c.Version);
  EXPECT_EQ(GetFileVersionText(path), *c.Version ? c.Version : "0.0.0.0");
}

TEST_P(ToolchainBuilt, FileAndMemoryReadersAgree) {
  const auto& [c, arch] = GetParam();
  auto fromFile = ReadPeVersion(test::PeFixturePath(c.Name, arch));
  auto fromMemory = ParsePeVersion(ReadPeFixture(c.Name, arch));
  // Checked first, since both are dereferenced below; when neither has a version there is nothing
  // more to compare.
  ASSERT_EQ(fromFile.has_value(), fromMemory.has_value());
  if (!fromFile) return;
  EXPECT_EQ(FormatFileVersion(*fromFile), FormatFileVersion(*fromMemory));
  EXPECT_EQ(fromFile->Translation, fromMemory->Translation);
  // ASSERT, as the loop indexes both lists by the first one's size.
  ASSERT_EQ(fromFile->StringTables.size(), fromMemory->StringTables.size());
  for (std::size_t i = 0; i < fromFile->StringTables.size(); ++i) {
    EXPECT_EQ(fromFile->StringTables[i].Key, fromMemory->StringTables[i].Key);
    EXPECT_EQ(fromFile->StringTables[i].Strings, fromMemory->StringTables[i].Strings);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ToolchainBuilt,
                         ::testing::Combine(::testing::ValuesIn(kToolchainCases),
                                            ::testing::ValuesIn(test::kArchitectures)),
                         [](const auto& info) {
                           // Gives names such as versioned_x86_64; GoogleTest takes letters,
                           // digits and underscores and wants each name unique.
                           return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param);
                         });

TEST(PeVersionParse, KeepsEveryStringTableInFileOrder) {
  auto info = ParsePeVersion(ReadPeFixture("versioned", "x86_64"));
  ASSERT_TRUE(info);
  // Low half language 0419, high half code page 04E3: the key turns them round into 041904E3.
  EXPECT_EQ(info->Translation, 0x04E30419u);
  EXPECT_EQ(StringTableKey(*info), "041904E3");
  ASSERT_EQ(info->StringTables.size(), 2u);
  EXPECT_EQ(info->StringTables[0].Key, "040904E4");
  EXPECT_EQ(info->StringTables[1].Key, "041904E3");
  using Strings = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(info->StringTables[1].Strings, (Strings{{"CompanyName", "Zelvar test"},
                                                    {"FileDescription", "Мир танков 🛡"},
                                                    {"ProductName", "Проверка"}}));
  // Asks for the table the translation does not name, and in another letter case for both the key
  // and the string's name.
  EXPECT_EQ(QueryVersionString(*info, "040904e4", "FILEVERSION"), "1.3.4.253");
}

TEST(PeVersionParse, StringTableKeyPutsLanguageFirstInUpperCase) {
  RPeVersionInfo info;
  EXPECT_EQ(StringTableKey(info), "040904E4");
  // A zero half is kept as four zeros: 0x0000000A gives 000A0000, not the default key. Only the
  // first item names std::pair; the others take its type.
  for (auto [translation, key] :
       {std::pair{0x04B00409u, "040904B0"}, {0x0000000Au, "000A0000"}, {0xFFFFABCDu, "ABCDFFFF"}}) {
    info.Translation = translation;
    EXPECT_EQ(StringTableKey(info), key) << std::hex << translation;
  }
}

TEST(PeVersionParse, OnlyTheFirstTableWithTheKeyIsSearched) {
  RPeVersionInfo info;
  info.StringTables = {{"040904E4", {{"CompanyName", "first"}}}, {"040904E4", {{"FileDescription", "second"}}}};
  EXPECT_EQ(QueryVersionString(info, "040904E4", "CompanyName"), "first");
  // The second table has this string but is not consulted, so tables with equal keys are not
  // merged.
  EXPECT_EQ(QueryVersionString(info, "040904E4", "FileDescription"), std::nullopt);
  EXPECT_EQ(QueryVersionString(info, "041904E3", "CompanyName"), std::nullopt);
}

TEST(PeVersionFiles, FilesThatAreNotExecutablesHaveNoVersion) {
  test::TempTree dir;
  // 64 bytes, a whole DOS header, whose PE offset at 0x3C is zero and so leads back to MZ.
  std::string dosOnly = "MZ" + std::string(62, '\0');
  // The text case holds something that looks like a version, and the last path is, on Linux, the
  // running ELF executable.
  const std::pair<const char*, std::string> cases[] = {
      {"missing", dir.Path("absent.exe")},
      {"folder", WithoutTrailingSeparators(dir.Path())},
      {"empty", dir.File("empty.exe", "")},
      {"text", dir.File("text.exe", "<version> v.1.0.0 #1 </version>\r\n")},
      {"dos header only", dir.File("dos.exe", dosOnly)},
      {"this test program", "/proc/self/exe"},
  };
  for (const auto& [what, path] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(GetFileVersion(path), "");
    EXPECT_EQ(GetFileVersionText(path), "0.0.0.0");
    RFileVersionInfo info = GetFileInfo(path);
    EXPECT_EQ(info.Description, "");
    EXPECT_EQ(info.Version, "");
  }
}

TEST(PeVersionFiles, ReadsPathsWithNonAsciiNames) {
  test::TempTree dir;
  // Copied under a name with Cyrillic letters and spaces, since the built fixtures have plain
  // ASCII names.
  std::string path = dir.File("Мир танков/World Of Tanks.exe", ReadPeFixture("versioned", "i686"));
  EXPECT_EQ(GetFileVersion(path), "1.3.4.253");
}

}  // namespace
}  // namespace zelvar
