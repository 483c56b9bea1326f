// The Windows backend's answers where Windows differs: folders it cannot read, names that
// are not valid UTF-16, paths beyond MAX_PATH.
#include "platform/DirectoryWalker.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/win32/LaunchPath.h"
#include "platform/win32/WideText.h"
#include "scanner/FolderWalkers.h"

#include "tests/support/TempTree.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zelvar {
namespace {

// A folder path below root over MAX_PATH characters, made with the long-path form, and
// removed the same way with the files the test puts there: the temporary tree's own
// removal does not reach that deep.
class TLongFolder {
 public:
  explicit TLongFolder(const std::string& root) {
    std::string path = root;
    for (int i = 0; i < 6; ++i) {
      path += std::string(48, static_cast<char>('a' + i)) + "/";
      CreateDirectoryW(WidePath(path).c_str(), nullptr);
      folders_.push_back(path);
    }
  }
  ~TLongFolder() {
    for (const char* file : {"launcher.exe", "cmd.exe"}) DeleteFileW(WidePath(Path() + file).c_str());
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
      RemoveDirectoryW(WidePath(*folder).c_str());
  }
  TLongFolder(const TLongFolder&) = delete;
  TLongFolder& operator=(const TLongFolder&) = delete;
  const std::string& Path() const { return folders_.back(); }

 private:
  std::vector<std::string> folders_;
};

TEST(WindowsWalker, AFolderThatCannotBeReadIsReportedAndOneThatIsNotThereIsNot) {
  test::TempTree tree;
  tree.File("locked/a.txt");
  tree.File("file.txt");
  // Held with no sharing, as an installer or a backup program may hold a folder.
  HANDLE lock = CreateFileW(WidePath(tree.Path("locked")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  const TDirectoryReader locked = TDirectoryReader::Open(tree.Path("locked"));
  EXPECT_FALSE(locked.IsOpen());
  EXPECT_EQ(locked.ReadError(), WindowsError(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(locked.ReadError().message().empty());

  const TDirectoryReader root = TDirectoryReader::Open(tree.Path());
  ASSERT_TRUE(root.IsOpen());
  TDirectoryReader child = root.OpenChild("locked");
  EXPECT_TRUE(child.ReadError());
  const TDirectoryReader moved = std::move(child);  // the reason travels with the reader
  EXPECT_EQ(moved.ReadError(), WindowsError(ERROR_SHARING_VIOLATION));

  // The scan lists the folder it could not read, with the system's reason.
  TFilesList files, folders;
  std::int64_t size = 0;
  TReadErrors errors;
  ScanFolder(tree.Path(), files, folders, size, StartLink::Refuse, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Path.find("locked"), std::string::npos) << errors[0].Path;
  EXPECT_EQ(errors[0].Error, SystemMessage(ERROR_SHARING_VIOLATION));
  CloseHandle(lock);

  EXPECT_FALSE(TDirectoryReader::Open(tree.Path("locked")).ReadError());
  for (const std::string& absent : {tree.Path("missing"), tree.Path("missing/deeper"), tree.Path("file.txt")}) {
    const TDirectoryReader reader = TDirectoryReader::Open(absent);
    EXPECT_FALSE(reader.IsOpen()) << absent;
    EXPECT_FALSE(reader.ReadError()) << absent;
  }
}

TEST(WindowsNames, ALoneSurrogateTravelsAsWtf8AndNamesOnlyItsOwnFile) {
  const std::wstring lone =
      L"a\xD800"
      L"b";
  EXPECT_EQ(Narrow(lone),
            "a\xED\xA0\x80"
            "b");
  EXPECT_EQ(Wide(Narrow(lone)), lone);
  EXPECT_EQ(Wide(Narrow(L"\xDC01")), L"\xDC01");
  EXPECT_EQ(Narrow(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");  // a pair is one code point
  EXPECT_EQ(Wide("\xF0\x9F\x98\x80"), L"\xD83D\xDE00");
  EXPECT_EQ(Wide("x\xFFy"), L"x\xFFFDy");  // a byte that is no UTF-8 at all
  EXPECT_EQ(Narrow(L"Мир танков"), "Мир танков");

  test::TempTree tree;
  tree.File(
      "a\xEF\xBF\xBD"
      "b",
      "replacement");  // the name the old conversion made of it
  HANDLE file = CreateFileW(WidePath(tree.Path()).append(lone).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this file system takes no lone surrogate in a name";
  DWORD written = 0;
  WriteFile(file, "own", 3, &written, nullptr);
  CloseHandle(file);
  TDirectoryReader reader = TDirectoryReader::Open(tree.Path());
  RDirEntry entry;
  bool listed = false;
  while (reader.Next(entry)) {
    if (entry.Name != Narrow(lone)) continue;
    listed = true;
    EXPECT_EQ(FileSizeOf(tree.Path(entry.Name)), 3);
  }
  EXPECT_TRUE(listed);
}

TEST(WindowsPaths, TheTemporaryFolderIsTheSystemsAnswerHoweverLong) {
  test::TempTree tree;
  const TLongFolder deep(tree.Path());
  const std::string& folder = deep.Path();
  ASSERT_GT(folder.size(), static_cast<std::size_t>(MAX_PATH));
  wchar_t saved[32767] = {};
  const DWORD had = GetEnvironmentVariableW(L"TMP", saved, 32767);
  SetEnvironmentVariableW(L"TMP", Wide(folder).c_str());
  const std::string temp = GetTempDir();
  SetEnvironmentVariableW(L"TMP", had > 0 ? saved : nullptr);
  EXPECT_EQ(temp, folder);
}

// Wine, unlike Windows, turns a short path back into its long form in a MAX_PATH buffer
// before it starts the program.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// cmd.exe copied to folder, started to make the folder marker; true when it did.
bool StartsThere(const std::string& folder, const std::string& marker) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::string program = folder + "cmd.exe";
  if (!CopyFileW((std::wstring(system) + L"\\cmd.exe").c_str(), WidePath(program).c_str(), TRUE)) return false;
  std::string nativeMarker = marker;
  std::replace(nativeMarker.begin(), nativeMarker.end(), '/', '\\');
  if (!StartProgram(program, {"/c", "mkdir", nativeMarker})) return false;
  for (int i = 0; i < 200; ++i) {
    if (KindOfPath(marker) == PathKind::Folder) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(WindowsShell, AProgramUnderAPathOverMaxPathIsStartedByItsShortForm) {
  test::TempTree tree;
  EXPECT_TRUE(StartsThere(tree.Folder("plain"), tree.Path("started-plain")));

  const TLongFolder deep(tree.Path());
  const std::string& folder = deep.Path();
  const std::string file = folder + "launcher.exe";
  HANDLE handle = CreateFileW(WidePath(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(handle, "12345", 5, &written, nullptr);
  CloseHandle(handle);
  const std::string shortForm = ShortPathForm(file);
  ASSERT_FALSE(shortForm.empty());
  EXPECT_LT(shortForm.size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_EQ(FileSizeOf(shortForm), 5);  // the same file by its other name
  EXPECT_EQ(LaunchablePath(file, false).size(), shortForm.size());
  EXPECT_EQ(ShortPathForm(folder + "missing.exe"), "");

  if (UnderWine()) GTEST_SKIP() << "Wine starts no program from a path over MAX_PATH";
  EXPECT_TRUE(StartsThere(folder, tree.Path("started-deep")));
}

}  // namespace
}  // namespace zelvar
