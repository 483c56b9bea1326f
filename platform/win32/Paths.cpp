#include "platform/Paths.h"

#include "platform/DirectoryWalker.h"
#include "platform/WindowsPathForm.h"
#include "platform/win32/KnownFolders.h"
#include "platform/win32/WideText.h"

#include <shlobj.h>
#include <windows.h>

#include <vector>

namespace zelvar {
namespace {

// An empty path stays empty: a separator added to it would turn "no answer" into a root.
std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != kSeparator) path += kSeparator;
  return path;
}

std::string KnownFolderWithSeparator(const GUID& id) { return WithSeparator(KnownFolder(id)); }

}  // namespace

std::string ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A length equal to the buffer size means the path was cut, so the buffer doubles, from 260 to
    // 520 and on, until the path and its NUL fit.
    if (n < buffer.size()) return NarrowPath(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ExecutableDir() {
  std::string exe = ExecutablePath();
  auto slash = exe.rfind(kSeparator);
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// The text a Win32 call that fills a buffer gives: it returns the length written, or the
// size the buffer needs when it was too small.
template <typename Call>
std::wstring FilledText(Call call) {
  std::vector<wchar_t> buffer(MAX_PATH + 2);
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD n = call(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return {};
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    buffer.resize(n + 1);
  }
  return {};
}

std::string GetTempDir() {
  std::wstring temp = FilledText([](DWORD size, wchar_t* data) { return GetTempPathW(size, data); });
  if (!temp.empty()) return WithSeparator(NarrowPath(temp));
  // GetTempPathW gives up on a folder beyond MAX_PATH: its own order, without that limit.
  for (const wchar_t* name : {L"TMP", L"TEMP", L"USERPROFILE"}) {
    const std::string value =
        NarrowPath(FilledText([name](DWORD size, wchar_t* data) { return GetEnvironmentVariableW(name, data, size); }));
    if (IsWindowsDrivePath(value) && FolderExistsFollowing(value)) return WithSeparator(value);
  }
  temp = FilledText([](DWORD size, wchar_t* data) { return GetWindowsDirectoryW(data, size); });
  return temp.empty() ? std::string() : WithSeparator(NarrowPath(temp)) + "Temp/";
}

std::string HomeDir() { return KnownFolderWithSeparator(FOLDERID_Profile); }

std::string ConfigDir() {
  const std::string base = KnownFolderWithSeparator(FOLDERID_RoamingAppData);
  return base.empty() ? std::string() : base + "Zelvar/";
}

std::string StateDir() {
  const std::string base = KnownFolderWithSeparator(FOLDERID_LocalAppData);
  return base.empty() ? std::string() : base + "Zelvar/";
}

std::string ComparablePathForm(std::string path) { return path.empty() ? path : WindowsPathKey(path); }
std::string PathFromUser(std::string path) { return ProgramPathForm(path); }

bool IsPortableInstall() {
  const std::string dir = ExecutableDir();
  if (dir.empty()) return false;
  // An installed copy lives under Program Files, shared by every user.
  for (const GUID* shared : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86, &FOLDERID_Windows}) {
    const std::string folder = KnownFolderWithSeparator(*shared);
    // The closing "/" on both sides keeps the match to whole components: "Program Files Extra"
    // does not count as lying under "Program Files".
    if (!folder.empty() && (WindowsPathKey(dir) + "/").starts_with(WindowsPathKey(folder) + "/")) return false;
  }
  // Writable when a file can be made there; the attributes alone do not tell on Windows.
  const std::wstring probe = WidePath(dir + ".zelvar-write-test-" + std::to_string(GetCurrentProcessId()));
  // CREATE_NEW fails rather than touch an existing file, and FILE_FLAG_DELETE_ON_CLOSE removes the
  // probe as soon as its handle is closed.
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace zelvar
