// zelvar.exe alone is the whole program: it carries 7-Zip's library, and without a 7z.dll
// beside it a checked copy goes into a braced-GUID folder of the temporary folder for the
// run; a 7z.dll beside it is used as it is; a carried library that is not the pinned one
// is refused. In the process, with the real library, and with the real programs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/Startup.h"
#include "cleanup/SevenZipLibrary.h"
#include "core/FolderPath.h"
#include "core/Language.h"
#include "platform/FileSystem.h"
#include "tests/app/win32/ProgramRuns.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

std::string ReadAll(const std::string& path) {
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::Read, error);
  std::string bytes;
  std::vector<char> buffer(1 << 16);
  while (file.IsOpen()) {
    const auto got = file.Read(buffer.data(), buffer.size(), error);
    if (!got || *got == 0) break;
    bytes.append(buffer.data(), *got);
  }
  return bytes;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::Write, error);
  return file.IsOpen() && file.Write(bytes.data(), bytes.size(), error);
}

std::vector<std::string> Names(const std::string& folder) {
  std::error_code error;
  std::vector<std::string> names;
  for (const RDirEntry& entry : ListFolder(folder, error)) names.push_back(entry.Name);
  return names;
}

// The real library, as zelvar_test puts it beside every test program.
std::string RealLibrary() { return ReadAll(ExecutableDir() + "7z.dll"); }

bool Loaded(const std::string& path) { return GetModuleHandleW(test::WindowsForm(path).c_str()) != nullptr; }

class CarriedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    ASSERT_TRUE(CreateFolders(exeDir, error) && CreateFolders(tempDir, error)) << error.message();
    ASSERT_FALSE(library.empty());
  }
  void TearDown() override { Shutdown(chosen); }
  test::TempTree tree;
  // The program's folder, with a Russian name, as a player unpacks it.
  const std::string exeDir = tree.Path("\xD0\x97\xD0\xB5\xD0\xBB\xD0\xB2\xD0\xB0\xD1\x80/");
  const std::string tempDir = tree.Path("tmp/");
  const std::string library = RealLibrary();
  RSevenZipChoice chosen;  // what the test prepared, for its shutdown even when it fails
};

TEST_F(CarriedLibrary, ACheckedCopyIsLoadedAndGoneWithItsFolderAfterTheRun) {
  chosen = PrepareSevenZipDll(exeDir, "", kEnglish, {library, build::kSevenZipDllSha256}, tempDir);
  EXPECT_EQ(chosen.Refusal, "");
  ASSERT_TRUE(chosen.Extracted);
  const std::string copy = chosen.Path;
  EXPECT_EQ(ContainingFolder(ContainingFolder(copy)) + "/", tempDir);
  EXPECT_EQ(ReadAll(copy), library);
  // Loadable while the run pins it against every change.
  const auto loaded = sevenzip::TSevenZipLibrary::Load(copy);
  ASSERT_NE(loaded.Library, nullptr) << loaded.Error;
  EXPECT_TRUE(Loaded(copy));
  std::error_code error;
  EXPECT_FALSE(RemovePath(copy, error));

  Shutdown(chosen);
  EXPECT_TRUE(Loaded(copy)) << "a library still in use is not pulled away";
}

TEST_F(CarriedLibrary, ShutdownUnloadsTheCopyAndRemovesItWithItsFolder) {
  chosen = PrepareSevenZipDll(exeDir, "", kEnglish, {library, build::kSevenZipDllSha256}, tempDir);
  ASSERT_EQ(chosen.Refusal, "");
  const std::string copy = chosen.Path;
  ASSERT_NE(sevenzip::TSevenZipLibrary::Load(copy).Library, nullptr);
  Shutdown(chosen);
  EXPECT_FALSE(Loaded(copy));
  EXPECT_EQ(FactsOfPath(copy).Kind, PathKind::Missing);
  EXPECT_TRUE(Names(tempDir).empty());
}

TEST_F(CarriedLibrary, ATamperedOneIsRefusedWithItsReasonAndNothingIsLoaded) {
  std::string tampered = library;
  tampered[tampered.size() / 2] ^= 0x01;
  chosen = PrepareSevenZipDll(exeDir, "", kEnglish, {tampered, build::kSevenZipDllSha256}, tempDir);
  EXPECT_NE(chosen.Refusal.find("SHA-256"), std::string::npos) << chosen.Refusal;
  EXPECT_NE(chosen.Refusal.find(build::kSevenZipDllSha256), std::string::npos) << chosen.Refusal;
  EXPECT_EQ(chosen.Path, "");
  EXPECT_FALSE(chosen.Extracted);
  EXPECT_TRUE(Names(tempDir).empty());
  EXPECT_EQ(sevenzip::TSevenZipLibrary::Load(chosen.Path).Library, nullptr);
}

TEST_F(CarriedLibrary, ALibraryBesideTheProgramIsUsedAsItIs) {
  // Not a library at all: used as it is, it fails to load with its own reason.
  ASSERT_TRUE(WriteAll(exeDir + "7z.dll", "not a library"));
  chosen = PrepareSevenZipDll(exeDir, "", kEnglish, {library, build::kSevenZipDllSha256}, tempDir);
  EXPECT_EQ(chosen.Refusal, "");
  EXPECT_EQ(chosen.Path, exeDir + "7z.dll");
  EXPECT_FALSE(chosen.Extracted);
  EXPECT_TRUE(Names(tempDir).empty());
  const auto loaded = sevenzip::TSevenZipLibrary::Load(chosen.Path);
  EXPECT_EQ(loaded.Library, nullptr);
  EXPECT_NE(loaded.Error.find(exeDir + "7z.dll"), std::string::npos) << loaded.Error;
  Shutdown(chosen);
  EXPECT_EQ(ReadAll(exeDir + "7z.dll"), "not a library");
  std::error_code error;
  RemovePath(exeDir + "7z.dll", error);
}

// The real programs, copied alone into a folder with a Russian name and run with a
// temporary folder of the test's own.
class PortableProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    ASSERT_TRUE(CreateFolders(folder, error) && CreateFolders(tempDir, error)) << error.message();
  }
  void TearDown() override {
    std::error_code error;
    for (const std::string& name : Names(folder)) RemovePath(folder + name, error);
    RemovePath(folder, error);
  }
  std::string Copy(const std::string& name) {
    std::error_code error;
    EXPECT_TRUE(CopyFileTo(test::AppFolder() + name, folder + name, error)) << error.message();
    return folder + name;
  }
  test::TEnvironment Temp() const {
    const std::wstring temp = test::WindowsForm(tempDir);
    return {{L"TMP", temp}, {L"TEMP", temp}};
  }
  test::TempTree tree;
  const std::string folder = tree.Path("\xD0\x97\xD0\xB5\xD0\xBB\xD0\xB2\xD0\xB0\xD1\x80 2/");
  const std::string tempDir = tree.Path("tmp/");
};

TEST_F(PortableProgram, ZelvarExeAloneRunsOnACheckedCopyAndTakesItAwayAtTheEnd) {
  const std::string exe = Copy("zelvar.exe");
  std::vector<std::string> during;
  std::string copied;
  bool pinned = false;
  const test::WindowRun run = test::RunWithItsWindow(
      exe, true,
      [&](HWND) {
        if (!during.empty()) return;  // the main window is the first
        during = Names(tempDir);
        if (during.size() != 1) return;
        const std::string copy = tempDir + during[0] + "/7z.dll";
        copied = ReadAll(copy);
        std::error_code error;
        pinned = !RemovePath(copy, error) && !TFile::Open(copy, TFile::Access::ReadWrite, error).IsOpen();
      },
      Temp());
  ASSERT_NE(run, test::WindowRun::DidNotEnd);
  if (run == test::WindowRun::NoWindow && !test::DisplayHere()) GTEST_SKIP() << "no display for a window here";
  ASSERT_EQ(run, test::WindowRun::Closed);
  ASSERT_EQ(during.size(), 1U);
  EXPECT_EQ(during[0].size(), 38U) << during[0];  // a braced GUID
  EXPECT_TRUE(copied == RealLibrary()) << "the copy is not the library";
  EXPECT_TRUE(pinned) << "another program could change or remove the copy";
  EXPECT_TRUE(Names(tempDir).empty()) << "the copy outlived the run";
}

// A byte of the library inside a program copied here changed.
std::string Tampered(const std::string& program) {
  std::string bytes = ReadAll(program);
  const std::size_t at = bytes.find(RealLibrary().substr(4096, 4096));
  if (at == std::string::npos) return "the program does not carry the library";
  bytes[at + 100] ^= 0x01;
  return WriteAll(program, bytes) ? "" : "cannot write " + program;
}

// The run says so and loads nothing, and still does what needs no library.
TEST_F(PortableProgram, ATamperedLibraryInsideZelvarComIsRefused) {
  const std::string com = Copy("zelvar.com");
  ASSERT_EQ(Tampered(com), "");

  const test::RRun run = test::RunCaptured(L"\"" + test::WindowsForm(com) + L"\" --version", {}, Temp());
  ASSERT_TRUE(run.Ended);
  EXPECT_EQ(run.ExitCode, 0U);
  EXPECT_NE(run.Output.find(std::string("zelvar ") + build::kVersion), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("SHA-256"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(build::kSevenZipDllSha256), std::string::npos) << run.Output;
  EXPECT_TRUE(Names(tempDir).empty());
}

// The player who double-clicked it reads why in a box before the window opens.
TEST_F(PortableProgram, ATamperedLibraryInsideZelvarExeIsToldInABox) {
  const std::string exe = Copy("zelvar.exe");
  ASSERT_EQ(Tampered(exe), "");
  std::wstring first;
  const test::WindowRun run = test::RunWithItsWindow(
      exe, true,
      [&](HWND window) {
        if (first.empty()) first = test::WindowText(window);
      },
      Temp());
  ASSERT_NE(run, test::WindowRun::DidNotEnd);
  if (run == test::WindowRun::NoWindow && !test::DisplayHere()) GTEST_SKIP() << "no display for a window here";
  EXPECT_NE(first.find(L"SHA-256"), std::wstring::npos) << std::string(first.begin(), first.end());
  EXPECT_TRUE(Names(tempDir).empty());
}

}  // namespace
}  // namespace zelvar
