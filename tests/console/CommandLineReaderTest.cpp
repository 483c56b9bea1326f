/*
 * Turns command lines given as one string into option values, leftover words and error texts, and
 * checks each result. Two tables run one line per row through a fresh reader with the console's
 * options declared. The tests after them cover what a single line can't show: state kept between
 * parses, the wording of messages, reads that throw and reads that parse first. A fixture with
 * real files on disk drives the growth of unquoted paths. Failures can come out at two ends, the
 * reader's callback and the process-wide user interface, so tests that provoke one install a
 * recorder or switch ShowErrors off.
 */
#include "console/CommandLineReader.h"
#include "console/ConsoleOptions.h"
#include "core/FolderPath.h"
#include "core/UserInterface.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// Records what the reader shows the person.
class RecordingUI final : public IUserInterface {
 public:
  // The object installs itself for the whole process, and its destructor sets null instead of what
  // stood there before. Two recorders must therefore not overlap, and this one has to outlive the
  // parse it watches.
  RecordingUI() { SetUserInterface(this); }
  ~RecordingUI() override { SetUserInterface(nullptr); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, Buttons) override { return Answer::No; }
  std::vector<std::string> errors, messages;
};

// The callback captures this, so the object must stay where it was built: a copy would go on
// reporting into the first one's errors. It is set in the constructor's body, when both members
// already exist.
struct ConsoleReader {
  explicit ConsoleReader(std::string commandLine = {}) : reader(std::move(commandLine)) {
    // The command line handed to the reader is not parsed yet at this point. That waits for Parse
    // or the first read, which leaves time to declare the options.
    DeclareConsoleOptions(reader);
    reader.OnError = [this](const std::string& m) { errors.push_back(m); };
  }
  TCommandLineReader reader;
  std::vector<std::string> errors;
};

// The last three fields count only in rows that parse; the failing rows just fill them with empty
// values.
struct ParseCase {
  const char* text;
  bool parses;
  const char* wotPath;  // expected value of wot-path
  bool noProgress;      // expected value of no-progress
  std::vector<std::string> nameless;
};

// Test names show the command line, with quotes as ` so that ctest keeps them whole.
std::string Shown(const std::string& text) {
  // Only the test's name is altered, the parser still gets the row's own text. One character
  // replaces one, so --wot-path="a b" is shown as --wot-path=`a b`.
  std::string shown = text;
  for (char& c : shown)
    if (c == '"' || c == '\'' || c == ';' || c == '\\') c = '`';
  return shown;
}
// GoogleTest finds this by the namespace of its argument, so it has to stay beside ParseCase.
// Without it a row would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << Shown(c.text); }

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesTheOptionValues) {
  const ParseCase& c = GetParam();
  RecordingUI ui;
  ConsoleReader r;
  ASSERT_EQ(r.reader.ParseText(c.text), c.parses) << c.text;
  EXPECT_EQ(r.reader.Parsed(), c.parses);
  // Every failure is reported once, on the reader's callback and to the person.
  EXPECT_EQ(r.errors.size(), c.parses ? 0u : 1u) << c.text;
  EXPECT_EQ(ui.messages.size(), c.parses ? 0u : 1u) << c.text;
  // After a failed Parse a read starts another parse, so values are compared only for lines that
  // were accepted.
  if (!c.parses) return;
  EXPECT_EQ(r.reader.ReadPath("wot-path"), c.wotPath) << c.text;
  EXPECT_EQ(r.reader.ReadFlag("no-progress"), c.noProgress) << c.text;
  EXPECT_EQ(r.reader.Nameless(), c.nameless) << c.text;
}

// Some rows look alike but differ. "--xyz" fails, while "--disable-xyz" and the letters of "-abc"
// are passed over without an error. A flag takes no value, so "--no-progress=yes" sets it and
// leaves "yes" as a nameless word. Quotes around a whole word make it nameless even if it begins
// with dashes, and a quote left open runs to the end of the text. When a flag is given twice, the
// later one decides.
INSTANTIATE_TEST_SUITE_P(
    CommandLineReader, ParseTable,
    ::testing::Values(
        ParseCase{"--wot-path=x", true, "x", false, {}}, ParseCase{"--WOT-PATH=x", true, "x", false, {}},
        ParseCase{"/wot-path=x", true, "x", false, {}}, ParseCase{"/Wot-Path x", true, "x", false, {}},
        ParseCase{"--wot-path x", true, "x", false, {}},
        // "/" where a value is awaited begins the value, not an option.
        ParseCase{"--wot-path=/games/wot/WorldOfTanks.exe", true, "/games/wot/WorldOfTanks.exe", false, {}},
        ParseCase{"--wot-path /games/wot", true, "/games/wot", false, {}},
        ParseCase{"--no-progress --no-progress", true, "", true, {}},
        ParseCase{"--no-progress --disable-no-progress", true, "", false, {}},
        ParseCase{"--DISABLE-no-progress --Enable-No-Progress", true, "", true, {}},
        ParseCase{"--enable-wot-path --disable-xyz", true, "", false, {}}, ParseCase{"-abc", true, "", false, {}},
        ParseCase{"-", false, "", false, {}}, ParseCase{"--no-progress -", false, "", false, {}},
        ParseCase{"--xyz", false, "", false, {}}, ParseCase{"--no-progress --xyz=1", false, "", false, {}},
        ParseCase{"--", false, "", false, {}}, ParseCase{"\"--wot-path=x\"", true, "", false, {"--wot-path=x"}},
        ParseCase{"'--no-progress'", true, "", false, {"--no-progress"}},
        ParseCase{"--wot-path=\"a b\" --no-progress", true, "a b", true, {}},
        ParseCase{"--wot-path 'say \"hi\"'", true, "say \"hi\"", false, {}},
        ParseCase{"--wot-path=\"open to the end", true, "open to the end", false, {}},
        ParseCase{"--wot-path=\"\"", true, "", false, {}}, ParseCase{"--wot-path= --no-progress", true, "", true, {}},
        ParseCase{"--wot-path", true, "", false, {}}, ParseCase{"--no-progress=yes", true, "", true, {"yes"}},
        ParseCase{"one 'two words' \"three\"", true, "", false, {"one", "two words", "three"}},
        ParseCase{"  --no-progress   x  ", true, "", true, {"x"}}));

struct IntCase {
  const char* text;
  bool parses;
  std::int32_t value;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << Shown(c.text); }

class IntTable : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntTable, ConvertsSignedDecimals) {
  const IntCase& c = GetParam();
  ConsoleReader r;
  // No recorder is installed here. This keeps the message from the person, while the callback
  // still gets it, as the count of one error below shows.
  r.reader.ShowErrors = false;
  ASSERT_EQ(r.reader.ParseText(c.text), c.parses) << c.text;
  if (!c.parses) {
    ASSERT_EQ(r.errors.size(), 1u);
    // A bad value of a known option leaves this empty; an unknown name, such as "xyz" further
    // down, is what fills it.
    EXPECT_EQ(r.reader.ErrorProperty(), "");
    return;
  }
  EXPECT_EQ(r.reader.ReadInt("backup-compress-ratio"), c.value) << c.text;
  EXPECT_TRUE(r.reader.Existed("backup-compress-ratio"));
}

// 2147483647 is the largest 32-bit signed value, and one more is refused instead of wrapping
// round. One sign is accepted, so "+3" gives 3 but "++5" fails, and so does a tail as in "5x". An
// option with no value at all reads as 0, yet an empty quoted value is an error.
INSTANTIATE_TEST_SUITE_P(
    CommandLineReader, IntTable,
    ::testing::Values(
        IntCase{"--backup-compress-ratio=5", true, 5}, IntCase{"--backup-compress-ratio 7", true, 7},
        IntCase{"--backup-compress-ratio='-3'", true, -3}, IntCase{"--backup-compress-ratio=+3", true, 3},
        IntCase{"--backup-compress-ratio=2147483647", true, 2147483647}, IntCase{"--backup-compress-ratio", true, 0},
        IntCase{"--backup-compress-ratio=x", false, 0}, IntCase{"--backup-compress-ratio=\"x\"", false, 0},
        IntCase{"--backup-compress-ratio=''", false, 0}, IntCase{"--backup-compress-ratio=2147483648", false, 0},
        IntCase{"--backup-compress-ratio=5x", false, 0}, IntCase{"--backup-compress-ratio=++5", false, 0}));

TEST(CommandLineReader, DefaultsAndFoundAreReset) {
  ConsoleReader r;
  EXPECT_EQ(r.reader.Properties().back().Name, "version");
  ASSERT_TRUE(r.reader.ParseText("--backup-compress-ratio=5 --no-progress x"));
  // This line names neither of the earlier options, so their found marks and the nameless "x" must
  // be gone after it.
  ASSERT_TRUE(r.reader.ParseText("--no-error"));
  EXPECT_FALSE(r.reader.Existed("backup-compress-ratio"));
  EXPECT_FALSE(r.reader.Existed("no-progress"));
  EXPECT_TRUE(r.reader.Existed("no-error"));
  EXPECT_TRUE(r.reader.Nameless().empty());
  // Values stay: only found is cleared by a new parse.
  EXPECT_TRUE(r.reader.ReadFlag("no-progress"));
  // The 5 comes from the first parse. Whoever reuses a reader has to ask Existed to tell a fresh
  // value from an old one.
  EXPECT_EQ(r.reader.ReadInt("backup-compress-ratio"), 5);
}

TEST(CommandLineReader, AnOptionNamedLikeAPrefixedFlagIsTheOptionItself) {
  ConsoleReader r;
  // The value in quotes, as the console run's joined arguments give it before an option.
  ASSERT_TRUE(r.reader.ParseText("--disable-mod=\"com.a.b\" --DISABLE-ALL-MODS --disable-xyz --enable-no-progress"));
  // The full name is matched before the prefix is split off. Otherwise this would be "disable-"
  // plus the unknown "mod", and be passed over like --disable-xyz.
  EXPECT_TRUE(r.reader.Existed("disable-mod"));
  EXPECT_EQ(r.reader.ReadPath("disable-mod"), "com.a.b");
  EXPECT_TRUE(r.reader.ReadFlag("disable-all-mods"));
  // The prefix rules stand for every other name.
  EXPECT_TRUE(r.reader.ReadFlag("no-progress"));
  EXPECT_TRUE(r.errors.empty());
  // "--enable-all-mods" is its own flag, not "all-mods" switched on; "--disable-enable-all-mods"
  // still switches it off as a prefixed flag.
  ASSERT_TRUE(r.reader.ParseText("--enable-all-mods --disable-enable-all-mods"));
  EXPECT_FALSE(r.reader.ReadFlag("enable-all-mods"));
}

TEST(CommandLineReader, UnknownOptionMessageListsEveryOption) {
  RecordingUI ui;
  ConsoleReader r;
  ASSERT_FALSE(r.reader.ParseText("--no-progress --xyz and more"));
  EXPECT_EQ(r.reader.ErrorProperty(), "xyz");
  ASSERT_EQ(r.errors.size(), 1u);
  const std::string& m = r.errors[0];
  // The quoted rest begins right after the failing name and keeps its blank, hence two blanks
  // after the colon. The options follow in the order they were declared.
  const std::string head =
      "Parse error at this position:  and more\r\n"
      "The following command line options are valid: \r\n\r\n"
      "--no-progress\t\r\n--no-error\t\r\n--wot-path=\t\r\n--not-del-preference\t\r\n";
  EXPECT_EQ(m.substr(0, head.size()), head);
  EXPECT_NE(m.find("\r\n--backup-compress-ratio=\t\r\n--del-internal-mods\t\r\n"), std::string::npos);
  EXPECT_NE(
      m.find(
          "\r\n--run-wgc\t\r\n--report=\t\r\n--report-overwrite\t\r\n--client-info\t\r\n--dry-run\t\r\n--restore=\t\r\n"
          "--restore-overwrite\t\r\n--wine-prefix=\t\r\n"),
      std::string::npos);
  EXPECT_TRUE(m.ends_with("\r\n--help\t\r\n--version\t\r\n"));
  // The line break before the name and the tab or "=" after it keep a name from being found inside
  // a longer one, as "report" would be in "report-overwrite".
  for (const RConsoleOption& option : ConsoleOptions())
    EXPECT_NE(m.find(std::string("\n--") + option.Name + (option.Kind == TPropertyKind::Flag ? "\t" : "=\t")),
              std::string::npos)
        << option.Name;
  // The person sees the same text with the platform's line ends.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].find('\r'), std::string::npos);
  // 40 is the 30 characters of the fixed text, the 9 of " and more" and one line end.
  EXPECT_EQ(ui.messages[0].substr(0, 40), "Parse error at this position:  and more\n");
}

TEST(CommandLineReader, MessageRestIsCutToHundredCharacters) {
  ConsoleReader r;
  r.reader.ShowErrors = false;
  std::string cyrillic;
  // Each letter takes two bytes in UTF-8, so a cut that counted bytes would keep about half as
  // many letters and the test would notice.
  for (int i = 0; i < 150; ++i) cyrillic += "я";
  ASSERT_FALSE(r.reader.ParseText("--xyz" + cyrillic));
  // The name runs to the blank, so the rest after it is empty.
  EXPECT_TRUE(r.errors.at(0).starts_with("Parse error at this position: \r\n"));
  ASSERT_FALSE(r.reader.ParseText("--xyz " + cyrillic));
  std::string expected = "Parse error at this position:  ";
  // The blank after "--xyz" is the first of the hundred characters, which leaves room for 99
  // letters.
  for (int i = 0; i < 99; ++i) expected += "я";
  EXPECT_TRUE(r.errors.at(1).starts_with(expected + "\r\n")) << r.errors.at(1).substr(0, 250);
  // For a lone dash the rest starts at the dash itself, not after it as with an unknown name.
  ASSERT_FALSE(r.reader.ParseText("- tail"));
  EXPECT_TRUE(r.errors.at(2).starts_with("Parse error at this position: - tail\r\n"));
}

TEST(CommandLineReader, WithoutDeclaredOptionsTheMessageSaysSo) {
  TCommandLineReader reader;
  reader.ShowErrors = false;
  std::string message;
  reader.OnError = [&](const std::string& m) { message = m; };
  EXPECT_FALSE(reader.ParseText("--x"));
  EXPECT_EQ(message,
            "Parse error at this position: \r\nyou are not allowed to use command line options starting with -");
  // Only a word that starts like an option fails without declarations; plain words are still
  // collected.
  EXPECT_TRUE(reader.ParseText("plain words"));
}

TEST(CommandLineReader, AbbreviationsAndOptionList) {
  TCommandLineReader reader;
  reader.DeclareFlagAbbrev("Verbose", "talk more", false, 'v');
  reader.DeclareFlagAbbrev("quiet", "", true, 'q');
  reader.DeclarePath("out", "", "a.txt");
  reader.DeclareInt("level", "how hard", -4);
  // The argument is put before each line. Names are listed in lower case, so "Verbose" becomes
  // --verbose, and "=" marks the options that take a value.
  EXPECT_EQ(reader.OptionList("  "),
            "  --verbose or -v\ttalk more\r\n  --quiet or -q\t\r\n  --out=\t\r\n  --level=\thow hard\r\n");
  EXPECT_EQ(reader.Properties()[3].TextValue, "-4");
  // A letter moves its flag away from the declared default: v takes verbose from false to true, q
  // takes quiet from true to false. The undeclared x is skipped without stopping the others.
  ASSERT_TRUE(reader.ParseText("-xvq"));
  EXPECT_TRUE(reader.ReadFlag("VERBOSE"));
  EXPECT_FALSE(reader.ReadFlag("quiet"));
  EXPECT_EQ(reader.ReadPath("out"), "a.txt");
  EXPECT_EQ(reader.ReadInt("level"), -4);
  // Letters, unlike long names, depend on case. "-V" matches nothing, yet the line still parses.
  ASSERT_TRUE(reader.ParseText("-V"));
  EXPECT_FALSE(reader.Existed("verbose"));
}

TEST(CommandLineReader, ReadsOfTheWrongKindOrNameThrow) {
  ConsoleReader r;
  ASSERT_TRUE(r.reader.ParseText(""));
  // Returns a text in both cases, so a read that fails to throw shows up as a plain difference
  // between strings.
  auto message = [](auto&& read) -> std::string {
    try {
      read();
    } catch (const ECommandLineParseException& e) {
      return e.what();
    }
    return "no exception";
  };
  // An unknown name is reported in lower case, a name of the wrong kind below as the caller wrote
  // it.
  EXPECT_EQ(message([&] { r.reader.ReadPath("No-Such"); }), "Property not found: no-such");
  EXPECT_EQ(message([&] { r.reader.Existed("No-Such"); }), "Property not found: no-such");
  EXPECT_EQ(message([&] { r.reader.ReadInt("No-Progress"); }), "No integer property: No-Progress");
  EXPECT_EQ(message([&] { r.reader.ReadFlag("Wot-Path"); }), "No flag property: Wot-Path");
}

TEST(CommandLineReader, ParseRemovesTheProgramName) {
  struct Case {
    const char* commandLine;
    bool parses;
    bool noProgress;
    std::vector<std::string> nameless;
  };
  // In the third row the quote never closes, so the program's name takes up the whole line and no
  // option is left to read.
  const Case cases[] = {
      {"zelvar --no-progress", true, true, {}},
      {"\"/opt/my games/zelvar\" --no-progress x", true, true, {"x"}},
      {"\"/opt/unclosed --no-progress", true, false, {}},
      {"zelvar", true, false, {"zelvar"}},  // no blank: nothing is removed
  };
  for (const Case& c : cases) {
    ConsoleReader r(c.commandLine);
    ASSERT_EQ(r.reader.Parse(), c.parses) << c.commandLine;
    EXPECT_EQ(r.reader.ReadFlag("no-progress"), c.noProgress) << c.commandLine;
    EXPECT_EQ(r.reader.Nameless(), c.nameless) << c.commandLine;
  }
  // An empty line is not parsed at all: the result is false, but no error is reported.
  ConsoleReader empty("");
  EXPECT_FALSE(empty.reader.Parse());
  EXPECT_TRUE(empty.errors.empty());
}

TEST(CommandLineReader, ReadsAfterAFailedParseParseAgain) {
  ConsoleReader r("zelvar --xyz");
  r.reader.ShowErrors = false;
  EXPECT_FALSE(r.reader.Parse());
  EXPECT_FALSE(r.reader.ReadFlag("no-progress"));
  EXPECT_FALSE(r.reader.Existed("no-progress"));
  // One error comes from Parse and one from each of the two reads, since both parse the bad line
  // again. They return false and don't throw.
  EXPECT_EQ(r.errors.size(), 3u);

  ConsoleReader good("zelvar --no-progress");
  EXPECT_TRUE(good.reader.ReadFlag("no-progress"));  // the first read parses
  EXPECT_TRUE(good.reader.Parsed());
}

// Unquoted path values grow over the words that follow until they name a file.
class PathGrowth : public ::testing::Test {
 protected:
  // "a" and "a b" both exist, so a test can tell the first match from the longest one.
  void SetUp() override {
    fs::create_directories(root / "World of Tanks" / "res_mods");
    Touch(root / "World of Tanks" / "WorldOfTanks.exe");
    Touch(root / "a");
    Touch(root / "a b");
    r.reader.ShowErrors = false;
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // parse looks for it.
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  std::string Dir() const { return root.string() + "/"; }

  test::TempTree tree;
  // Built from tree, so it must be declared after it. Dir adds its own slash, which would double
  // if the separators stayed on.
  const fs::path root = WithoutTrailingSeparators(tree.Path());
  ConsoleReader r;
};

// The value grows from ".../World" to ".../World of" and then to the executable's full path, the
// first that is a file. Growth ends there, so --del-all is read as an option.
TEST_F(PathGrowth, GrowsUntilTheExecutableSoLaterOptionsStillCount) {
  const std::string exe = Dir() + "World of Tanks/WorldOfTanks.exe";
  ASSERT_TRUE(r.reader.ParseText("--wot-path=" + exe + " --del-all"));
  EXPECT_EQ(r.reader.ReadPath("wot-path"), exe);
  EXPECT_TRUE(r.reader.ReadFlag("del-all"));
  ASSERT_TRUE(r.reader.ParseText("--del-all --wot-path " + exe));
  EXPECT_EQ(r.reader.ReadPath("wot-path"), exe);
}

TEST_F(PathGrowth, StopsAtTheFirstExistingFile) {
  ASSERT_TRUE(r.reader.ParseText("--wot-path=" + Dir() + "a b"));
  EXPECT_EQ(r.reader.ReadPath("wot-path"), Dir() + "a");
  EXPECT_EQ(r.reader.Nameless(), std::vector<std::string>{"b"});
}

// The closing quote ends the value although no file "World" exists, and the words after it become
// nameless.
TEST_F(PathGrowth, QuotedValuesAreNotTested) {
  ASSERT_TRUE(r.reader.ParseText("--wot-path=\"" + Dir() + "World\" of Tanks"));
  EXPECT_EQ(r.reader.ReadPath("wot-path"), Dir() + "World");
  EXPECT_EQ(r.reader.Nameless(), (std::vector<std::string>{"of", "Tanks"}));
}

TEST_F(PathGrowth, AFolderAtTheEndIsTakenWhole) {
  // A folder never counts as a file, so the value runs to the end of the text.
  ASSERT_TRUE(r.reader.ParseText("--no-error --wot-path=" + Dir() + "World of Tanks/res_mods"));
  EXPECT_EQ(r.reader.ReadPath("wot-path"), Dir() + "World of Tanks/res_mods");
  EXPECT_TRUE(r.reader.ReadFlag("no-error"));
}

// The folder is no file, so growth goes on over --backup-all to the end of the text. A value that
// took in an option this way is refused, and the message shows all of it. The last line checks the
// same for an option written with "/".
TEST_F(PathGrowth, AValueThatSwallowsOptionsIsRefused) {
  const std::string folder = Dir() + "World of Tanks";
  EXPECT_FALSE(r.reader.ParseText("--del-all --backup-path=" + folder + " --backup-all"));
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_TRUE(r.errors[0].starts_with("Parse error at this position: " + folder + " --backup-all\r\n"));
  EXPECT_FALSE(r.reader.ParseText("--wot-path=" + Dir() + "missing /no-error"));
}

}  // namespace
}  // namespace zelvar
