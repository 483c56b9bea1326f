// meta.xml texts as mod authors write them, and version folders compared as numbers.
#include "scanner/ModMeta.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Language.h"

namespace zelvar {
namespace {

// One file text and what ParseModMeta must read from it. A damaged or oversized text leaves all
// four fields empty, even an id already seen before the break, while a text that merely lacks an
// id keeps its version and name.
struct RMetaCase {
  const char* What;
  // A std::string, not a literal pointer, because two rows hold zero bytes: they are built with an
  // explicit length of 6, or they would end at the first zero.
  std::string Bytes;
  const char* Id;
  const char* Version;
  const char* Name;
  const char* Description;
  // Whether a reason must be given. Its wording is not compared, only printed when the check
  // fails.
  bool Problem;
};

TEST(ModMeta, ReadsAuthorsStyles) {
  const RMetaCase cases[] = {
      {"tabs and LF",
       "<root>\n\t<id>com.poliroid.gui.lobby.battle_results</id>\n\t<version>1.3.2</version>\n"
       "\t<name>Battle Results</name>\n\t<description>Last battle.</description>\n</root>\n",
       "com.poliroid.gui.lobby.battle_results", "1.3.2", "Battle Results", "Last battle.", false},
      {"declared UTF-8, CR LF, entity and CDATA",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<root>\r\n  <id> me.marc.crosshairs </id>\r\n"
       "  <version>2.0.1</version>\r\n  <name>\xD0\x9F\xD1\x80\xD0\xB8\xD1\x86\xD0\xB5\xD0\xBB &amp; Co</name>\r\n"
       "  <description><![CDATA[<b>Sniper</b>]]></description>\r\n</root>\r\n",
       "me.marc.crosshairs", "2.0.1", "\xD0\x9F\xD1\x80\xD0\xB8\xD1\x86\xD0\xB5\xD0\xBB & Co", "<b>Sniper</b>", false},
      {"declared Windows-1251 with a comment and character references",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><!-- <id>wrong</id> -->\n<id>ru.zoom</id>"
       "<version>1.26.1.0</version><name>\xC7\xF3\xEC</name><description>&#1090;&#x435;</description></root>",
       "ru.zoom", "1.26.1.0", "\xD0\x97\xD1\x83\xD0\xBC", "\xD1\x82\xD0\xB5", false},
      {"undeclared Windows-1251 (not UTF-8)", "<root><id>a.b</id><name>\xCC\xEE\xE4</name></root>", "a.b", "",
       "\xD0\x9C\xD0\xBE\xD0\xB4", "", false},
      {"byte-order mark and an empty element",
       "\xEF\xBB\xBF<root><id>net.a.mod</id><version>1.0</version><name/></root>", "net.a.mod", "1.0", "", "", false},
      {"similar tag names are not the field",
       "<root><identifier>x</identifier><id>y.z</id><name_ru>no</name_ru></root>", "y.z", "", "", "", false},
      {"no id", "<root><version>1.0</version><name>Nameless</name></root>", "", "1.0", "Nameless", "", true},
      {"cut off", "<root><id>broken.mod</id><version>1.0", "", "", "", "", true},
      {"unclosed element", "<root><id>broken.mod</id><name>x</root>", "", "", "", "", true},
      {"not XML at all", std::string("PK\x03\x04\x00\xFF", 6), "", "", "", "", true},
      {"UTF-16", std::string("\xFF\xFE<\0r\0", 6), "", "", "", "", true},
      {"too large", "<root><id>a.b</id>" + std::string(kModMetaLimit, ' ') + "</root>", "", "", "", "", true},
  };
  for (const RMetaCase& c : cases) {
    SCOPED_TRACE(c.What);
    const RModMeta meta = ParseModMeta(c.Bytes, kEnglish);
    EXPECT_EQ(meta.Id, c.Id);
    EXPECT_EQ(meta.Version, c.Version);
    EXPECT_EQ(meta.Name, c.Name);
    EXPECT_EQ(meta.Description, c.Description);
    EXPECT_EQ(!meta.Problem.empty(), c.Problem) << meta.Problem;
  }
}

TEST(ModMeta, ComparesVersionsAsNumbers) {
  // Part by part, 9 is less than 26; compared as text, "1.9" would come after "1.26".
  EXPECT_LT(CompareVersions("1.9", "1.26"), 0);
  EXPECT_GT(CompareVersions("1.26.1.0", "1.25.1.0"), 0);
  // Parts missing at the end count as zero.
  EXPECT_EQ(CompareVersions("1.26", "1.26.0"), 0);
  // The third part decides, 0 against 1, so the longer text is not the greater version.
  EXPECT_LT(CompareVersions("1.26.0.1", "1.26.1"), 0);
  // With equal numbers, a trailing letter makes the version greater.
  EXPECT_LT(CompareVersions("1.0", "1.0b"), 0);
  // An empty version sorts below 0.1 instead of failing.
  EXPECT_LT(CompareVersions("", "0.1"), 0);
}

TEST(ModMeta, KnowsVersionFolderNames) {
  // The number of parts is not fixed: two, four and five all pass.
  for (const char* yes : {"1.26.1.0", "0.9.22.0.1", "1.9"}) EXPECT_TRUE(IsVersionFolderName(yes)) << yes;
  // A name needs at least two parts, each of digits only. An empty part at the start, middle or
  // end rejects it, and so does a suffix after a blank.
  for (const char* no : {"configs", "1", "1..2", ".1", "1.", "1.26 CT", ""})
    EXPECT_FALSE(IsVersionFolderName(no)) << no;
}

}  // namespace
}  // namespace zelvar
