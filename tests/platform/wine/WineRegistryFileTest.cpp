/*
 * Feeds registry text in Wine's on-disk format to TWineHive::Parse and checks what comes back
 * through Value, HasKey and SubkeyNames. Small texts go through HiveOf, which supplies the file
 * header, and a table of single value lines goes on through StringIn to RegistryString. Fixture
 * files are parsed whole, then cut short and overwritten to check that damage costs data but does
 * not end the process. The last tests cover FoldCase and EqualsNoCase, the letter folding for
 * Latin, Greek and Cyrillic names.
 */
#include "platform/WineRegistryFile.h"

#include "platform/CaseFold.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

namespace zelvar {
namespace {

// Parse refuses text without the version line, so the header is put in front here and a test body
// can start at its first section.
std::optional<TWineHive> HiveOf(const std::string& body) {
  return TWineHive::Parse("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n" + body);
}

// Three outcomes end in nullopt: the header is refused, the value is absent, or the value is there
// but is no text. A table row that expects nullopt therefore does not tell a damaged line from a
// dword.
std::optional<std::string> StringIn(const std::string& body, const std::string& key, const std::string& name) {
  auto hive = HiveOf(body);
  if (!hive) return std::nullopt;
  auto value = hive->Value(key, name);
  return value ? RegistryString(*value) : std::nullopt;
}

// What is also turned into the test's name, so two rows must still differ once their punctuation
// has become underscores.
struct RValueCase {
  const char* What;
  const char* Line;
  std::optional<std::string> Expected;
};

class WineValueLine : public testing::TestWithParam<RValueCase> {};

TEST_P(WineValueLine, DecodesAsWineWroteIt) {
  const RValueCase& c = GetParam();
  // The file doubles the backslash between key names, while the lookup below uses a single one.
  // The line break added after c.Line completes the CR LF of the row that ends in a carriage
  // return.
  EXPECT_EQ(StringIn(std::string("[Software\\\\Test] 1797903609\n#time=1dd91b560ed5f86\n") + c.Line + "\n",
                     "Software\\Test", "v"),
            c.Expected)
      << c.What << ": " << c.Line;
}

// In \x41c\x438 each escape ends at the next backslash after three digits, giving U+041C and
// U+0438. In \xd83db the four digits d83d are taken and the b stays a letter; half a surrogate
// pair has no character, so U+FFFD (EF BF BD) replaces it. Hex data holds UTF-16 with the low byte
// first, so 1c,04 is U+041C. The expected bytes for the lone surrogate are split into two literals
// because C++ would otherwise read BDb as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Escapes, WineValueLine,
    testing::Values(RValueCase{"backslash and quote", R"("v"="C:\\Games\\\"WoT\"\\")", "C:\\Games\\\"WoT\"\\"},
                    RValueCase{"C escapes", R"("v"="a\tb\nc\rd\ae")", "a\tb\nc\rd\ae"},
                    RValueCase{"three hex digits", R"("v"="\x41c\x438\x440 2024")", "Мир 2024"},
                    // Four digits exactly when the next character is itself a hex digit.
                    RValueCase{"four hex digits before a digit", R"("v"="\x044b2024")", "ы2024"},
                    RValueCase{"surrogate pair", R"("v"="\xd83d\xde00")", "\xF0\x9F\x98\x80"},
                    RValueCase{"lone surrogate", R"("v"="a\xd83db")",
                               "a\xEF\xBF\xBD"
                               "b"},
                    RValueCase{"octal below 32", R"("v"="a\001b")", std::string("a\001b")},
                    RValueCase{"\\x without digits is x", R"("v"="\xyz")", "xyz"},
                    RValueCase{"unknown escape keeps the character", R"("v"="\[key\]")", "[key]"},
                    RValueCase{"raw byte above 127 read as Latin-1", "\"v\"=\"caf\xE9\"", "café"},
                    RValueCase{"expandable string", R"("v"=str(2):"%USERPROFILE%\\AppData")", "%USERPROFILE%\\AppData"},
                    RValueCase{"expandable string as UTF-16LE bytes, unterminated",
                               R"("v"=hex(2):43,00,3a,00,5c,00,1c,04,38,04,40,04)", "C:\\Мир"},
                    RValueCase{"UTF-16LE bytes stop at the first NUL", R"("v"=hex(2):41,00,00,00,42,00,00,00)", "A"},
                    RValueCase{"hex data over continuation lines",
                               "\"v\"=hex(2):43,00,3a,00,\\\n  5c,00,47,00,\\\n  00,00", "C:\\G"},
                    RValueCase{"plain string as hex(1)", R"("v"=hex(1):4f,00,4b,00,00,00)", "OK"},
                    RValueCase{"CR LF line end", "\"v\"=\"crlf\"\r", "crlf"},
                    RValueCase{"dword is no string", R"("v"=dword:0000002a)", std::nullopt},
                    RValueCase{"multi-string is no string", R"("v"=str(7):"a\0b\0")", std::nullopt},
                    RValueCase{"binary is no string", R"("v"=hex:01,02)", std::nullopt},
                    RValueCase{"missing closing quote", R"("v"="C:\\Games)", std::nullopt},
                    RValueCase{"bad hex byte", R"("v"=hex(2):4g,00)", std::nullopt},
                    RValueCase{"unknown data form", R"("v"=qword:1)", std::nullopt},
                    RValueCase{"value name in another case", R"("V"="upper")", "upper"}),
    [](const testing::TestParamInfo<RValueCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "CR LF
      // line end" becomes CR_LF_line_end.
      std::string name;
      // The cast matters because isalnum is undefined for a negative char.
      for (const char* p = info.param.What; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// The first line alone decides. Another format or version number gives no hive, while a correct
// header gives one even with no key after it, whether the line ends in CR LF or the text simply
// stops.
TEST(WineHive, RefusesTextThatIsNoRegistryFile) {
  EXPECT_FALSE(TWineHive::Parse(""));
  EXPECT_FALSE(TWineHive::Parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n"));
  EXPECT_FALSE(TWineHive::Parse("WINE REGISTRY Version 1\n"));
  EXPECT_TRUE(TWineHive::Parse("WINE REGISTRY Version 2\r\n"));
  EXPECT_TRUE(TWineHive::Parse("WINE REGISTRY Version 2"));
}

TEST(WineHive, DefaultValueKeyCaseAndMergedSections) {
  // In the text of the last section two backslashes separate the keys and a third one starts
  // \x422, so Zelvar\\\x422\x430\x43d\x43a\x438 is the key Танки below Zelvar. The value name
  // decodes to Имя in the same way.
  auto hive = HiveOf(
      "[Software\\\\Classes\\\\.wotreplay\\\\DefaultIcon] 1797903609\n"
      "@=\"\\\"C:\\\\WoT\\\\WorldOfTanks.exe\\\",1\"\n"
      "\n"
      "[Software\\\\Twice] 1\n\"a\"=\"first\"\n\"b\"=\"kept\"\n"
      "[Software\\\\TWICE] 2\n\"a\"=\"second\"\n"
      "[Software\\\\Zelvar\\\\\\x422\\x430\\x43d\\x43a\\x438] 3\n\"\\x418\\x43c\\x44f\"=dword:00000007\n");
  ASSERT_TRUE(hive);
  // An empty name asks for the key's default value, which the file writes as @.
  auto icon = hive->Value("software\\classes\\.WOTREPLAY\\defaulticon", "");
  ASSERT_TRUE(icon);
  EXPECT_EQ(RegistryString(*icon), "\"C:\\WoT\\WorldOfTanks.exe\",1");
  // Wine merges a key written twice; the later value wins.
  EXPECT_EQ(RegistryString(*hive->Value("Software\\Twice", "a")), "second");
  // Merging goes value by value: the second section replaces "a" but does not drop "b", which only
  // the first one has.
  EXPECT_EQ(RegistryString(*hive->Value("Software\\Twice", "b")), "kept");
  // Cyrillic key and value names match in any letter case.
  auto number = hive->Value("SOFTWARE\\ZELVAR\\ТАНКИ", "ИМЯ");
  ASSERT_TRUE(number);
  EXPECT_EQ(RegistryDword(*number), 7u);
  EXPECT_FALSE(hive->Value("Software\\Twice", "missing"));
  EXPECT_FALSE(hive->Value("Software\\Missing", "a"));
  // Keys with only subkeys have no section of their own, yet they exist.
  EXPECT_TRUE(hive->HasKey("Software"));
  // A trailing backslash in the asked path makes no difference.
  EXPECT_TRUE(hive->HasKey("Software\\Classes\\.wotreplay\\"));
  // Names are compared whole, so the beginning of .wotreplay is not a key.
  EXPECT_FALSE(hive->HasKey("Software\\Classes\\.wot"));
  // A key that was written twice is listed once, in the spelling of its first section, Twice and
  // not TWICE.
  EXPECT_EQ(hive->SubkeyNames("software"), (std::vector<std::string>{"Classes", "Twice", "Zelvar"}));
}

// A NUL byte in a key name is part of it; listing such a key once threw out_of_range.
TEST(WineHive, KeyNamesWithANulByteAreListedWithoutAbort) {
  using namespace std::string_literals;
  // The s suffix keeps the length of the literal; without it the string would end at the NUL and
  // the test would check nothing.
  auto hive = HiveOf("[Software\\\\A\0B\\\\C] 1\n\"v\"=\"1\"\n[Software\\\\Next] 1\n"s);
  ASSERT_TRUE(hive);
  std::vector<std::string> names;
  ASSERT_NO_THROW(names = hive->SubkeyNames("Software"));
  EXPECT_EQ(names, (std::vector<std::string>{"A\0B"s, "Next"}));
  // The NUL must survive in the asked path too, or the lookup would be for the key "A".
  ASSERT_NO_THROW(names = hive->SubkeyNames("Software\\A\0B"s));
  EXPECT_EQ(names, (std::vector<std::string>{"C"}));
}

// A damaged value line costs that line, but a damaged section header also costs the values under
// it, up to the next good header.
TEST(WineHive, DamagedLinesLoseOnlyThemselves) {
  auto hive = HiveOf(
      "[Software\\\\Good] 1\n\"a\"=\"1\"\n"
      "garbage line\n"
      "\"b\"=\"2\"\n"
      "[Software\\\\Broken 2\n"  // no closing bracket: its values belong to no key
      "\"c\"=\"3\"\n"
      "[Software\\\\After] 3\n"
      "\"d\"=\"4\"\n"
      "\"e\"\n"
      "=\"orphan\"\n");
  ASSERT_TRUE(hive);
  EXPECT_EQ(RegistryString(*hive->Value("Software\\Good", "b")), "2");
  // After the broken header "c" must not fall to Good, the last key that was read properly.
  EXPECT_FALSE(hive->Value("Software\\Good", "c"));
  EXPECT_FALSE(hive->HasKey("Software\\Broken"));
  EXPECT_EQ(RegistryString(*hive->Value("Software\\After", "d")), "4");
  EXPECT_FALSE(hive->Value("Software\\After", "e"));
}

// Files that Wine 8.0 wrote itself (see fixtures/wine-8.0/README.md).
TEST(WineHive, ReadsTheFilesWineWrote) {
  auto user = TWineHive::Parse(test::ReadAll(test::FixturePath("wine-8.0/user.reg")));
  auto machine = TWineHive::Parse(test::ReadAll(test::FixturePath("wine-8.0/system.reg")));
  ASSERT_TRUE(user && machine);
  const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  // Separates an absent value from a present one before decoding, so a missing fixture entry shows
  // up as a failed comparison and not as a dereferenced empty optional.
  auto text = [&](const TWineHive& hive, const std::string& key, const std::string& name) {
    auto value = hive.Value(key, name);
    return value ? RegistryString(*value) : std::nullopt;
  };
  EXPECT_EQ(text(*user, uninstall + "LGC-WOT.RU.PRODUCTION", "InstallLocation"), "C:\\Games\\Мир танков");
  EXPECT_EQ(text(*user, uninstall + "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812ru}_is1", "InstallLocation"),
            "C:\\Games\\World_of_Tanks_RU\\");
  // The same key as above, asked with RU and _IS1 in capitals and the value name in small letters.
  EXPECT_EQ(text(*user, uninstall + "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812RU}_IS1", "comments"), "line \"one\"\\two");
  EXPECT_EQ(RegistryDword(*user->Value(uninstall + "{1EAC1D02-C6AC-4FA6-9A44-96258C37C812ru}_is1", "EstimatedSize")),
            42u);
  EXPECT_EQ(text(*user, "Software\\Zelvar\\Expand", "Unterminated"), "C:\\Games\\Мир танков\\");
  EXPECT_EQ(text(*user, "Software\\Zelvar\\танки", "имя"), "Значение 2024");
  EXPECT_EQ(text(*user, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData"),
            "C:\\users\\root\\AppData\\Roaming");
  EXPECT_EQ(text(*machine, "Software\\Classes\\.wotreplay\\DefaultIcon", ""),
            "\"C:\\Games\\Replay Client\\win64\\WorldOfTanks.exe\",1");
  EXPECT_EQ(text(*machine, "Software\\Microsoft\\Windows NT\\CurrentVersion", "ProductName"), "Microsoft Windows 7");
  // The value keeps its stored type, so its bytes are wrapped below in a value of the expandable
  // string type for RegistryString to decode them.
  auto link = machine->Value("Software\\Classes\\Wow6432Node\\AppId", "SymbolicLinkValue");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->Type, 6u);
  // The UTF-16 bytes run over four lines joined by trailing backslashes.
  EXPECT_EQ(RegistryString(RRegistryValue{kRegExpandString, link->Bytes}),
            "\\Registry\\Machine\\Software\\Classes\\AppId");
}

TEST(WineHive, DamagedFileNeverCrashes) {
  const std::string text = test::ReadAll(test::FixturePath("wine-8.0/user.reg"));
  // Makes sure the fixture was really read: an empty text would skip the first loop and make the
  // modulo in the second one divide by zero.
  ASSERT_GT(text.size(), 20000u);
  // Cuts at steps of 61 bytes fall at changing places within lines, names and escapes. More than
  // 20000 bytes give at least 328 prefixes, the first of them empty.
  for (std::size_t length = 0; length < text.size(); length += 61) {
    auto hive = TWineHive::Parse(text.substr(0, length));
    if (!hive) continue;
    (void)hive->Value("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
    (void)hive->SubkeyNames("Software");
  }
  // Bytes overwritten at random places, the way a disk or an editor damages a file.
  std::mt19937 random(20261222);
  // The fixed seed gives the same damage on each run, so a failing round can be repeated. A
  // position may be drawn twice, hence up to 20 bytes change per round.
  for (int round = 0; round < 200; ++round) {
    std::string damaged = text;
    for (int k = 0; k < 20; ++k) damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
    auto hive = TWineHive::Parse(damaged);
    // Damage to the version line makes Parse refuse the text, which is a valid outcome here.
    if (!hive) continue;
    (void)hive->Value("Software\\Zelvar\\Expand", "Unterminated");
    (void)hive->HasKey("Software\\Microsoft");
  }
  // Cut inside the Cyrillic escape: the value is then damaged and absent, not mangled.
  const auto at = text.find("\\x41c\\x438");
  ASSERT_NE(at, std::string::npos);
  // The escape \x41c is five characters long, so six keep it and the backslash of the next one.
  // The value then has neither a whole second escape nor a closing quote.
  auto cut = TWineHive::Parse(text.substr(0, at + 6));
  ASSERT_TRUE(cut);
  // This says something only while the first such escape in the fixture belongs to this
  // InstallLocation; with an earlier one the value would be absent merely because the text ends
  // before it.
  EXPECT_FALSE(
      cut->Value("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LGC-WOT.RU.PRODUCTION", "InstallLocation"));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

TEST(FoldCase, LettersOfTheScriptsInUseAndNothingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"WorldOfTanks.EXE", "worldoftanks.exe"},
      {"МИР ТАНКОВ Ёж", "мир танков ёж"},
      {"ÀÉÎÕÜ ×", "àéîõü ×"},  // the multiplication sign is no letter
      {"ΑΒΓ", "αβγ"},
      {"Ґ Ѣ Ӂ", "ґ ѣ ӂ"},                                        // extended Cyrillic pairs on both sides of U+04C0
      {"ß ẞ 日本", "ß ẞ 日本"},                                  // left as they are
      {std::string("A\xff\xc3(Z"), std::string("a\xff\xc3(z")},  // ill-formed bytes kept
  };
  for (const auto& [text, folded] : cases) {
    EXPECT_EQ(FoldCase(text), folded) << text;
    // Folding keeps the length in bytes, so positions in the folded text fit the original. The
    // capital ẞ takes three bytes in UTF-8 and ß two, so folding that pair would break this.
    EXPECT_EQ(FoldCase(text).size(), text.size()) << text;
  }
  EXPECT_TRUE(EqualsNoCase("Software\\Танки", "SOFTWARE\\танки"));
  EXPECT_FALSE(EqualsNoCase("a", "b"));
}

}  // namespace
}  // namespace zelvar
