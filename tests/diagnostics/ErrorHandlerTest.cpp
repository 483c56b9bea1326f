/*
 * Checks the way of an error from its raw message to the question put to the user and the log
 * file. ParseExceptMessage separates the id and marks from the text, HandleException reports the
 * error and returns whether to exit, and the log is written in the encoding the file already has.
 * A scripted interface records the boxes and supplies the answers. Several tests keep the handler
 * in an inner block, because its destructor completes the log that they read afterwards.
 */
#include "diagnostics/ErrorHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/UserInterface.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::TempTree;

// Takes the user's place: each box is recorded with a prefix for its kind and returns at once, so
// no test waits for input.
class ScriptedUI : public IUserInterface {
 public:
  void ShowError(const std::string& t) override { shown.push_back("error:" + t); }
  void ShowMessage(const std::string& t) override { shown.push_back("message:" + t); }
  Answer Ask(const std::string& t, Buttons) override {
    shown.push_back("ask:" + t);
    return answer;
  }
  Answer AskError(const std::string& t) override {
    shown.push_back("askerror:" + t);
    return answer;
  }
  // For an error report, No lets the program go on and Yes ends it.
  Answer answer = Answer::No;
  std::vector<std::string> shown;
};

// "!" opens the id, which runs to "?"; the character after "?" is a mark and the rest is the text.
// So "!ABC1234?0Disk full" gives ABC1234 and "Disk full". Without "!" the id is "n/a", and an
// empty message gives "n/a" for the text too, but "!AB" leaves the text empty.
TEST(ParseExceptMessageTest, TakesTheIdAndTheMarks) {
  struct Case {
    const char* message;
    const char* id;
    const char* text;
  } cases[] = {{"!ABC1234?0Disk full", "ABC1234", "Disk full"},
               {"", "n/a", "n/a"},
               {"Access violation", "n/a", "Access violation"},
               {"?1Out of memory", "n/a", "Out of memory"},
               {"!AB", "AB", ""}};
  for (const Case& c : cases) {
    RExceptMessage m = ParseExceptMessage(c.message);
    EXPECT_EQ(m.ID, c.id) << c.message;
    EXPECT_EQ(m.Text, c.text) << c.message;
  }
}

class ErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&ui); }
  // Clears the global pointer before ui is destroyed with the fixture. Handlers local to a test
  // body are already gone, so a box from their destructor still reaches ui.
  void TearDown() override { SetUserInterface(nullptr); }
  std::string LogFile() const { return t.Path("logs/zelvar_debug.log"); }
  // Fixed details keep the header the same on every machine. The handler is built directly in the
  // caller's variable, so no temporary runs the destructor early.
  TErrorHandler Handler() const {
    return TErrorHandler(LogFile(), {{"Name", "Debian GNU/Linux 12"}, {"CPUCount", "2"}},
                         {{"Name", "/usr/bin/zelvar"}});
  }
  TempTree t;
  ScriptedUI ui;
};

TEST_F(ErrorHandlerTest, NothingIsWrittenWithoutDebugModeOrAnError) {
  {
    TErrorHandler h = Handler();
    h.SetActive(true);
  }
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(ErrorHandlerTest, DebugModeWritesHeaderAndFooterEvenWhenAllWentWell) {
  {
    TErrorHandler h = Handler();
    h.SetActive(true);
    h.SetDebugMode(true);
  }
  const std::string log = t.Read("logs/zelvar_debug.log");
  // rfind from position 0 can match only at the start, so the UTF-8 mark and the header must open
  // the file.
  EXPECT_EQ(log.rfind("\xEF\xBB\xBF========= Error handler is running ", 0), 0u);
  EXPECT_NE(log.find("> Operation System\r\n \xE2\x80\xA2 Name: Debian GNU/Linux 12\r\n \xE2\x80\xA2 CPUCount: 2\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("********* Debug Mode True "), std::string::npos);
  // This line comes from the destructor, so the file is read after the block.
  EXPECT_NE(log.find("========= Error handler is stopped "), std::string::npos);
}

TEST_F(ErrorHandlerTest, AReportAnsweredNoLetsTheProgramGoOnAndIsSavedAtTheEnd) {
  {
    TErrorHandler h = Handler();
    h.SetActive(true);
    h.Language = 1;
    // The answer is still No, so false tells the caller to go on.
    EXPECT_FALSE(h.HandleException({"!ABC1234?0Disk full", "std::runtime_error", 0, 0, {}}));
    ASSERT_EQ(ui.shown.size(), 1u);
    // The box shows the text without its id and mark, and the log's name without its folder; the
    // id is checked in the log below.
    EXPECT_EQ(ui.shown[0],
              "askerror:An unexpected error has occurred, the error information is below.\n\r\n\rAddress: n/a\n\r"
              "Message: Disk full\n\r\n\rData saved to the file \"zelvar_debug.log\", exit the program?");
    ui.answer = Answer::Yes;
    EXPECT_TRUE(h.HandleException({"second", "std::logic_error", 0, 0, {}}));
  }
  const std::string log = t.Read("logs/zelvar_debug.log");
  EXPECT_NE(log.find("  ID: ABC1234\r\n"), std::string::npos);
  EXPECT_NE(log.find("  Message: Disk full\r\n\r\n  Class: std::runtime_error\r\n"), std::string::npos);
}

TEST_F(ErrorHandlerTest, HaltEndsTheProgramWithoutAReportOrABox) {
  TErrorHandler h = Handler();
  h.SetActive(true);
  // Taken after SetActive, so that only lines added by HandleException would change the count.
  const std::size_t lines = h.Log.size();
  // This message asks for an end and is not reported as an error, so the result is true although
  // ui.answer is No.
  EXPECT_TRUE(h.HandleException({"#^Halt", "EAbort", 0, 0, {}}));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(h.Log.size(), lines);
}

TEST_F(ErrorHandlerTest, TheLogIsAppendedInTheFilesOwnEncoding) {
  const std::string cyrillic = "\xD0\x9E\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0";  // "Ошибка" in UTF-8
  const std::string oshEmoji = "\xD0\x9E\xD1\x88\xF0\x9F\x98\x80";                  // "Ош" and U+1F600
  // The first bytes of the existing file choose the encoding, and without a mark it is code page
  // 1251. In the last case U+041E, U+0448 and U+1F600 become 04 1E, 04 48 and D8 3D DE 00. Strings
  // with zero bytes need an explicit length.
  struct Case {
    std::string existing;
    std::string text;
    std::string added;
  } cases[] = {
      {"\xEF\xBB\xBFold\r\n", cyrillic, cyrillic},                                           // UTF-8 with its mark
      {"old\r\n", cyrillic, "\xCE\xF8\xE8\xE1\xEA\xE0"},                                     // code page 1251
      {std::string("\xFF\xFEo\0", 4), "\xD0\x9E\xD1\x88", std::string("\x1E\x04H\x04", 4)},  // UTF-16LE: "Ош"
      // UTF-16BE; a code point beyond 16 bits becomes a surrogate pair.
      {std::string("\xFE\xFF\0o", 4), oshEmoji, std::string("\x04\x1E\x04H\xD8\x3D\xDE\x00", 8)},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "enc" + std::to_string(i++) + ".log";
    t.File(name, c.existing);
    ASSERT_TRUE(AppendInFileEncoding(t.Path(name), c.text));
    // The old bytes stay as they were and no second mark is written before the added text.
    EXPECT_EQ(t.Read(name), c.existing + c.added) << name;
  }
}

TEST_F(ErrorHandlerTest, ALogThatCannotBeWrittenIsReported) {
  // A folder in the log's place makes opening it for writing fail even for root, which missing
  // permissions would not.
  t.Folder("blocked");
  TErrorHandler h(t.Path("blocked"), {}, {});  // a folder, not a file
  // Gives SaveLog something to write without handling an error, which would show a box of its own.
  h.Log = {"line"};
  EXPECT_FALSE(h.SaveLog());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].rfind("error:Failed to save the log to a file", 0), 0u);
}

}  // namespace
}  // namespace zelvar
