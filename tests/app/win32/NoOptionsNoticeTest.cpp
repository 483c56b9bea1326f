// zelvar.exe started without options, as a double click starts it: a message box says how
// to run it in a console, and the program ends with code 10 once the box is closed. Where
// the session has no desktop to show it on (Wine without a display) the box ends at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "console/ExitCodes.h"
#include "core/Utf8.h"
#include "platform/Paths.h"

namespace zelvar {
namespace {

struct RSearch {
  DWORD Process = 0;
  HWND Box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  auto* search = reinterpret_cast<RSearch*>(found);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  if (process != search->Process || std::wstring(caption) != L"Zelvar") return TRUE;
  search->Box = window;
  return FALSE;
}

BOOL CALLBACK CollectText(HWND control, LPARAM text) {
  wchar_t buffer[4096] = {};
  GetWindowTextW(control, buffer, 4096);
  *reinterpret_cast<std::wstring*>(text) += buffer;
  return TRUE;
}

std::wstring WideOf(const std::string& utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

TEST(NoOptionsNotice, TheBoxTellsHowToRunTheConsoleProgramAndTheRunEndsWithItsCode) {
  std::wstring exe = WideOf(ExecutableDir() + "../../../app/zelvar.exe");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), exe.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  CloseHandle(process.hThread);
  RSearch search{process.dwProcessId, nullptr};
  for (int waited = 0; waited < 30000 && search.Box == nullptr; waited += 50) {
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;  // no desktop: no box to wait for
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
  }
  std::wstring text;
  if (search.Box != nullptr) {
    EnumChildWindows(search.Box, CollectText, reinterpret_cast<LPARAM>(&text));
    PostMessageW(search.Box, WM_COMMAND, IDOK, 0);
  }
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  ASSERT_TRUE(ended) << "the program did not end after its box was closed";
  EXPECT_EQ(code, static_cast<DWORD>(kExitNoWindow));
  if (search.Box == nullptr) GTEST_SKIP() << "no desktop here to show the box on; the run ended with its code";
  for (const wchar_t* told : {L"zelvar.exe --help", L"zelvar.exe --wot-path=C:\\Games\\World_of_Tanks", L"cmd"})
    EXPECT_NE(text.find(told), std::wstring::npos) << told;
}

}  // namespace
}  // namespace zelvar
