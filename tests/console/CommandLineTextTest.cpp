/*
 * Checks JoinArguments, which turns the words that a shell has split back into one text for the
 * command line reader. The shell has already removed the person's quotes, so new ones are added
 * where a blank, a leading dash or a following option would change how a word is read. The table
 * compares the joined text itself, and the last test sends it through TCommandLineReader to see
 * that the values come out as typed. If a word cannot be written, Ok is false and BadArgument
 * holds it.
 */
#include "console/CommandLineReader.h"
#include "console/CommandLineText.h"
#include "console/ConsoleOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

struct JoinCase {
  std::vector<std::string> args;
  const char* text;
};

// Test names show the words, with quotes as ` so that ctest keeps them whole.
void PrintTo(const JoinCase& c, std::ostream* os) {
  std::string shown;
  // The brackets keep the word limits visible: one word "a b" prints as [a b], two words as
  // [a][b].
  for (const std::string& word : c.args) shown += "[" + word + "]";
  for (char& ch : shown)
    if (ch == '"' || ch == '\'' || ch == ';' || ch == '\\') ch = '`';
  *os << shown;
}

class JoinTable : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTable, WritesWhatTheShellSplit) {
  const RCommandLineText line = JoinArguments(GetParam().args);
  ASSERT_TRUE(line.Ok) << line.BadArgument;
  EXPECT_EQ(line.Text, GetParam().text);
}

// A value that contains double quotes is put in single ones. The part before = must look like an
// option name, or the whole word is quoted, as with /g/a=b c/x and --bad name=x y. The value x"y'z
// contains both kinds of quote, so it stays bare even though an option follows; it has no blank
// that would need them. A lone - is quoted only after an option that takes a value.
INSTANTIATE_TEST_SUITE_P(
    CommandLineText, JoinTable,
    ::testing::Values(JoinCase{{}, ""}, JoinCase{{"--no-progress", "--del-all"}, "--no-progress --del-all"},
                      // One word with blanks: only the value after "=" is quoted.
                      JoinCase{{"--wot-path=/g/World of Tanks/WorldOfTanks.exe", "--del-all"},
                               "--wot-path=\"/g/World of Tanks/WorldOfTanks.exe\" --del-all"},
                      JoinCase{{"/wot-path=/g/a b"}, "/wot-path=\"/g/a b\""},
                      JoinCase{{"--wot-path", "/g/a b"}, "--wot-path \"/g/a b\""},
                      JoinCase{{"--wot-path=say \"hi\" now"}, "--wot-path='say \"hi\" now'"},
                      JoinCase{{"a b"}, "\"a b\""}, JoinCase{{"/g/a=b c/x"}, "\"/g/a=b c/x\""},
                      JoinCase{{"--bad name=x y"}, "\"--bad name=x y\""},
                      // Words the shell split stay unquoted, so a path still grows over them.
                      JoinCase{{"--wot-path=/g/World", "of", "Tanks/WorldOfTanks.exe", "--del-all"},
                               "--wot-path=/g/World of Tanks/WorldOfTanks.exe --del-all"},
                      JoinCase{{"--wot-path", "/g/World", "of", "Tanks"}, "--wot-path /g/World of Tanks"},
                      // A value the shell ended right before an option is complete.
                      JoinCase{{"--backup-path=/tmp/bak", "--backup-all"}, "--backup-path=\"/tmp/bak\" --backup-all"},
                      JoinCase{{"--backup-path", "/tmp/bak", "--backup-all"},
                               "--backup-path \"/tmp/bak\" --backup-all"},
                      JoinCase{{"--wot-path=x\"y'z", "--del-all"}, "--wot-path=x\"y'z --del-all"},
                      // A value that begins with "-" is a value, not an option.
                      JoinCase{{"--report=-"}, "--report=\"-\""}, JoinCase{{"--report", "-"}, "--report \"-\""},
                      JoinCase{{"--backup-compress-ratio=-5"}, "--backup-compress-ratio=\"-5\""},
                      JoinCase{{"--wot-path", "--del-all"}, "--wot-path --del-all"}, JoinCase{{"-"}, "-"},
                      // Quotes the person passed on to the reader stay the reader's.
                      JoinCase{{"--backup-path='/tmp/bak'", "--del-all"}, "--backup-path='/tmp/bak' --del-all"},
                      JoinCase{{"\"--wot-path=x y\""}, "\"--wot-path=x y\""}, JoinCase{{""}, "\"\""},
                      JoinCase{{"--wot-path="}, "--wot-path="}));

TEST(CommandLineText, AWordWithBlanksAndBothQuotesCannotBeWritten) {
  // The blank calls for quotes, but the value contains both kinds, so either one would end it too
  // early. One such word fails the whole line, and it is reported with its option name.
  const RCommandLineText line = JoinArguments({"--no-error", "--wot-path=it's \"x\""});
  EXPECT_FALSE(line.Ok);
  EXPECT_EQ(line.BadArgument, "--wot-path=it's \"x\"");
}

// The words of a shell, joined and read back, give the values the person typed.
TEST(CommandLineText, TheReaderGetsTheShellsWords) {
  // The file must really exist, since an unquoted path grows until it names one. The blanks in the
  // folder name give the reader something to grow over.
  const fs::path root = fs::temp_directory_path() / "zelvar-join-World of Tanks";
  fs::create_directories(root);
  std::ofstream(root / "WorldOfTanks.exe") << "x";
  const std::string exe = (root / "WorldOfTanks.exe").generic_string();
  // This is the first of the three words a shell makes of the unquoted path; "of" and
  // Tanks/WorldOfTanks.exe are the others.
  const std::string split = (fs::temp_directory_path() / "zelvar-join-World").generic_string();

  struct Case {
    std::vector<std::string> args;
    const char* option;
    std::string value;
    const char* flag;  // expected set
  };
  // In the third row /tmp/bak need not exist. The joined text quotes it because an option follows,
  // and the reader takes a quoted value without testing for a file.
  const Case cases[] = {
      {{"--wot-path=" + exe, "--del-all"}, "wot-path", exe, "del-all"},
      {{"--wot-path=" + split, "of", "Tanks/WorldOfTanks.exe", "--del-all"}, "wot-path", exe, "del-all"},
      {{"--del-all", "--backup-path=/tmp/bak", "--backup-all"}, "backup-path", "/tmp/bak", "backup-all"},
      {{"--report=-", "--no-error"}, "report", "-", "no-error"},
      {{"--backup-file-name", "my backup.zip", "--no-error"}, "backup-file-name", "my backup.zip", "no-error"},
  };
  for (const Case& c : cases) {
    const RCommandLineText line = JoinArguments(c.args);
    ASSERT_TRUE(line.Ok);
    // Parse() removes the first word as the program name, so one is put in front; otherwise the
    // first option would be removed.
    TCommandLineReader reader("zelvar " + line.Text);
    reader.ShowErrors = false;
    // The options must be declared before Parse(), which refuses names it does not know.
    DeclareConsoleOptions(reader);
    ASSERT_TRUE(reader.Parse()) << line.Text;
    EXPECT_EQ(reader.ReadPath(c.option), c.value) << line.Text;
    EXPECT_TRUE(reader.ReadFlag(c.flag)) << line.Text;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zelvar
