// The two programs of the Windows build, run as the player and the scripts run them:
// zelvar.exe, the window program, opens its window with no console; zelvar.com is the one
// a command prompt finds for "zelvar", waits for and takes the exit code of.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "console/ExitCodes.h"
#include "platform/FileSystem.h"
#include "platform/win32/CommandLineQuote.h"
#include "tests/app/win32/ProgramRuns.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::AppFolder;
using test::RRun;
using test::RunCaptured;
using test::WindowRun;
using test::WindowsForm;

// The subsystem field of a program's PE header: 2 is a window program, 3 a console one.
int Subsystem(const std::string& program) {
  std::ifstream in(std::filesystem::path(test::WideOf(program)), std::ios::binary);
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

// Started without arguments, the program (byItself) or one it starts opens a window.
void OpensItsWindow(const std::string& program, bool byItself) {
  const WindowRun run = test::RunWithItsWindow(program, byItself);
  ASSERT_NE(run, WindowRun::NotStarted);
  ASSERT_NE(run, WindowRun::DidNotEnd) << "the program did not end after its window was closed";
  if (run == WindowRun::NoWindow && !test::DisplayHere()) GTEST_SKIP() << "no display for a window here";
  EXPECT_EQ(run, WindowRun::Closed) << (byItself ? "the program opened no window of its own"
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
