// Console text and console events, on a console of the test's own.
#include "platform/win32/Console.h"

#include "platform/Terminal.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// A console for the test, with the process's standard handles kept as they were.
class OwnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) saved_.push_back(GetStdHandle(which));
    // The console the process has, else one of its own: Wine gives a working one only on
    // a terminal.
    if (!OpenScreen()) {
      FreeConsole();
      if (!AllocConsole() || !OpenScreen()) GTEST_SKIP() << "no console that takes text here (Wine without a terminal)";
    }
  }
  bool OpenScreen() {
    screen_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
    DWORD written = 0;
    if (screen_ == INVALID_HANDLE_VALUE || !WriteConsoleW(screen_, L" ", 1, &written, nullptr)) {
      if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
      screen_ = INVALID_HANDLE_VALUE;
      return false;
    }
    return SetConsoleCursorPosition(screen_, COORD{0, 0}) != 0;
  }
  void TearDown() override {
    if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
    const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (std::size_t i = 0; i < saved_.size(); ++i) SetStdHandle(which[i], saved_[i]);
  }
  std::wstring Row(SHORT row, DWORD length) const {
    std::wstring text(length, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen_, text.data(), length, COORD{0, row}, &read);
    text.resize(read);
    return text;
  }
  HANDLE screen_ = INVALID_HANDLE_VALUE;
  std::vector<HANDLE> saved_;
};

// The C runtime writes a stream's bytes in pieces as small as one byte; the console gets
// only whole characters, so Cyrillic comes out as itself.
TEST_F(OwnConsole, UTF8CutIntoSingleBytesReachesTheConsoleWhole) {
  TConsoleBuffer buffer(screen_);
  std::ostream out(&buffer);
  const std::string text = "Игрок \xF0\x9F\x98\x80 ok";
  for (char c : text) out.put(c).flush();
  EXPECT_EQ(Row(0, 11), L"Игрок \xD83D\xDE00 ok");
  EXPECT_TRUE(out.good());
}

// An answer typed in Russian reaches the program as UTF-8, whatever the console's code page.
TEST_F(OwnConsole, ALineTypedInCyrillicIsReadAsUTF8) {
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  FlushConsoleInputBuffer(input);
  std::vector<INPUT_RECORD> keys;
  for (wchar_t c : std::wstring(L"да\r")) {
    for (BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD key{};
      key.EventType = KEY_EVENT;
      key.Event.KeyEvent.bKeyDown = down;
      key.Event.KeyEvent.wRepeatCount = 1;
      key.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
      key.Event.KeyEvent.uChar.UnicodeChar = c;
      keys.push_back(key);
    }
  }
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(input, keys.data(), static_cast<DWORD>(keys.size()), &written));
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(input, line));
  EXPECT_EQ(line, "\xD0\xB4\xD0\xB0");
  CloseHandle(input);
}

TEST_F(OwnConsole, TheUsersCodePagesComeBack) {
  if (!SetConsoleOutputCP(866) || !SetConsoleCP(1251)) GTEST_SKIP() << "the console keeps no code pages here";
  KeepConsoleCodePages();
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
  RestoreConsoleCodePages();
  EXPECT_EQ(GetConsoleOutputCP(), 866u);
  EXPECT_EQ(GetConsoleCP(), 1251u);
}

// Closing the console, logging off or shutting down stops the run as Ctrl-C does, and the
// handler holds the process until the run ends it; a second Ctrl-C ends it at once.
TEST(ConsoleEvents, CloseLogoffAndShutdownStopTheRunAsCtrlCDoes) {
  for (DWORD event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    ClearStopRequest();
    EXPECT_EQ(TakeConsoleEvent(event), ConsoleEventAction::StopAndHold) << event;
    EXPECT_TRUE(StopRequestedBySignal()) << event;
  }
  ClearStopRequest();
  EXPECT_EQ(TakeConsoleEvent(CTRL_C_EVENT), ConsoleEventAction::Stop);
  EXPECT_TRUE(StopRequestedBySignal());
  EXPECT_EQ(TakeConsoleEvent(CTRL_BREAK_EVENT), ConsoleEventAction::EndProcess);
  ClearStopRequest();
}

}  // namespace
}  // namespace zelvar
