// The two programs of the Windows build, run as the player and the scripts run them:
// zelvar.exe, the window program, opens its window with no console; zelvar.com is the one
// a command prompt finds for "zelvar", waits for and takes the exit code of.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "console/ExitCodes.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/win32/CommandLineQuote.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

std::wstring WideOf(const std::string& utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::wstring WindowsForm(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return WideOf(path);
}

// The programs of the build: this test lives in tests/app/win32/ of the same build folder.
std::string AppFolder() { return AbsolutePath(ExecutableDir() + "../../../app/"); }

// The subsystem field of a program's PE header: 2 is a window program, 3 a console one.
int Subsystem(const std::string& program) {
  std::ifstream in(std::filesystem::path(WideOf(program)), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 0x40) return -1;
  std::uint32_t header = 0;
  std::memcpy(&header, bytes.data() + 0x3C, 4);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const std::size_t field = header + 4 + 20 + 68;
  if (field + 2 > bytes.size()) return -1;
  std::uint16_t subsystem = 0;
  std::memcpy(&subsystem, bytes.data() + field, 2);
  return subsystem;
}

struct RRun {
  DWORD ExitCode = 0;
  std::string Output;
  bool Ended = false;
};

// Runs a command line with its output (and error) in one pipe, as a script reads it.
RRun RunCaptured(std::wstring commandLine, const std::wstring& folder = {}) {
  RRun run;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inheritable, 0)) return run;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = startup.hStdError = write;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  CloseHandle(write);
  CloseHandle(nul);
  if (started) {
    CloseHandle(process.hThread);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) run.Output.append(buffer, got);
    run.Ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!run.Ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.ExitCode);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read);
  return run;
}

struct RWindowSearch {
  DWORD Started = 0;      // the process started by the test
  bool ByItself = false;  // its own window, or one of a process it started
  HWND Window = nullptr;
};

// The process that started process, or 0.
DWORD ParentOf(DWORD process) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && parent == 0; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == process) parent = entry.th32ParentProcessID;
  CloseHandle(snapshot);
  return parent;
}

// A visible top-level window of the started process, or of a process it started. Wine
// gives ids again soon, so a process of another test may name a parent of that id: the
// test says which of the two it waits for.
BOOL CALLBACK FindWindowOfRun(HWND window, LPARAM found) {
  auto* search = reinterpret_cast<RWindowSearch*>(found);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr) return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->ByItself ? owner != search->Started : owner == search->Started || ParentOf(owner) != search->Started)
    return TRUE;
  search->Window = window;
  return FALSE;
}

// Starts program with no arguments as Explorer starts a double-clicked one, waits for the
// window it opens and closes it. Skips where the session has no desktop to show it on.
void OpensItsWindow(const std::string& program, bool byItself) {
  std::wstring exe = WindowsForm(program);
  std::wstring line = QuotedArgument(exe);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(
      CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      << GetLastError();
  CloseHandle(process.hThread);
  RWindowSearch search{process.dwProcessId, byItself, nullptr};
  for (int waited = 0; waited < 60000 && search.Window == nullptr; waited += 50) {
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
    EnumWindows(FindWindowOfRun, reinterpret_cast<LPARAM>(&search));
  }
  if (search.Window != nullptr) PostMessageW(search.Window, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  ASSERT_TRUE(ended) << "the program did not end after its window was closed";
  // Without a display Wine's programs end at once, as they do when the window is another's.
  if (search.Window == nullptr && std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display for a window here";
  EXPECT_NE(search.Window, nullptr) << (byItself ? "the program opened no window of its own"
                                                 : "no program that the console program started opened a window");
}

TEST(ProgramPair, TheWindowProgramHasNoConsoleAndTheConsoleProgramHasOne) {
  EXPECT_EQ(Subsystem(AppFolder() + "zelvar.exe"), IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_EQ(Subsystem(AppFolder() + "zelvar.com"), IMAGE_SUBSYSTEM_WINDOWS_CUI);
}

TEST(ProgramPair, ADoubleClickedZelvarExeOpensItsWindow) { OpensItsWindow(AppFolder() + "zelvar.exe", true); }

TEST(ProgramPair, ZelvarComWithoutOptionsHandsTheWindowToZelvarExe) {
  OpensItsWindow(AppFolder() + "zelvar.com", false);
}

// In a folder with a Russian name that holds zelvar.com and, as zelvar.exe, a file that
// cannot run at all: "zelvar" typed at the prompt runs zelvar.com, the prompt goes on only
// once it has ended, and %ERRORLEVEL% is its exit code.
TEST(ProgramPair, TheCommandPromptRunsZelvarComAndKeepsItsExitCode) {
  test::TempTree tree;
  // Through the program's own file road: std::filesystem would bend the Russian name.
  const std::string folder = tree.Path("\xD0\x97\xD0\xB5\xD0\xBB\xD0\xB2\xD0\xB0\xD1\x80 1/");
  std::error_code error;
  ASSERT_TRUE(CreateFolders(folder, error)) << error.message();
  ASSERT_TRUE(CopyFileTo(AppFolder() + "zelvar.com", folder + "zelvar.com", error)) << error.message();
  TFile decoy = TFile::Open(folder + "zelvar.exe", TFile::Access::WriteNew, error);
  ASSERT_TRUE(decoy.IsOpen() && decoy.Write("not a program", 13, error)) << error.message();
  decoy.Close();
  const std::wstring in = WindowsForm(folder);

  const RRun version = RunCaptured(L"cmd.exe /c \"zelvar --version & echo ended\"", in);
  ASSERT_TRUE(version.Ended);
  EXPECT_EQ(version.Output, std::string("zelvar ") + build::kVersion + "\nended\r\n");

  const RRun failed = RunCaptured(L"cmd.exe /c \"zelvar --wot-path=C:\\no-such-client & echo code=%ERRORLEVEL%\"", in);
  ASSERT_TRUE(failed.Ended);
  EXPECT_NE(failed.Output.find("code=" + std::to_string(kExitExeMissing)), std::string::npos) << failed.Output;
  EXPECT_EQ(RunCaptured(L"cmd.exe /c zelvar --wot-path=C:\\no-such-client", in).ExitCode,
            static_cast<DWORD>(kExitExeMissing));
  for (const std::string& path : {folder + "zelvar.com", folder + "zelvar.exe", folder})
    EXPECT_TRUE(RemovePath(path, error)) << path << ": " << error.message();
}

// zelvar.exe named outright with options runs them as zelvar.com does.
TEST(ProgramPair, ZelvarExeWithOptionsRunsThemAndGivesTheExitCode) {
  const std::wstring exe = QuotedArgument(WindowsForm(AppFolder() + "zelvar.exe"));
  const RRun version = RunCaptured(exe + L" --version");
  ASSERT_TRUE(version.Ended);
  EXPECT_EQ(version.Output, std::string("zelvar ") + build::kVersion + "\n");
  EXPECT_EQ(version.ExitCode, 0U);
  EXPECT_EQ(RunCaptured(exe + L" --wot-path=C:\\no-such-client").ExitCode, static_cast<DWORD>(kExitExeMissing));
}

}  // namespace
}  // namespace zelvar
