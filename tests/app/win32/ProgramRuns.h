// Running the build's own programs as their users do: from a script with a pipe, or with
// a double click that opens a window; with the environment of the run's choosing.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Utf8.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace zelvar::test {

inline std::wstring WideOf(const std::string& utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

inline std::wstring WindowsForm(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return WideOf(path);
}

// The programs of the build: these tests live in tests/app/win32/ of the same build folder.
inline std::string AppFolder() { return AbsolutePath(ExecutableDir() + "../../../app/"); }

// Variables of the child's environment: NAME and value, in place of the test's own.
using TEnvironment = std::vector<std::pair<std::wstring, std::wstring>>;

namespace detail {

inline std::wstring EnvironmentBlock(const TEnvironment& changes) {
  std::wstring block;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* e = current; e != nullptr && *e != L'\0'; e += wcslen(e) + 1) {
    const std::wstring entry = e;
    bool replaced = false;
    for (const auto& [name, value] : changes)
      replaced = replaced || _wcsnicmp(entry.c_str(), (name + L"=").c_str(), name.size() + 1) == 0;
    if (!replaced) block += entry + L'\0';
  }
  if (current != nullptr) FreeEnvironmentStringsW(current);
  for (const auto& [name, value] : changes) block += name + L"=" + value + L'\0';
  return block + L'\0';
}

// The process that started process, or 0.
inline DWORD ParentOf(DWORD process) {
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

struct RWindowSearch {
  DWORD Started = 0;                          // the process the test started
  bool ByItself = false;                      // its own window, or one of a process it started
  const std::vector<HWND>* Closed = nullptr;  // told to close already
  HWND Window = nullptr;
};

// A visible top-level window of the started process, or of a process it started. Wine
// gives ids again soon, so a process of another test may name a parent of that id: the
// test says which of the two it waits for.
inline BOOL CALLBACK FindWindowOfRun(HWND window, LPARAM found) {
  auto* search = reinterpret_cast<RWindowSearch*>(found);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr) return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->ByItself ? owner != search->Started : owner == search->Started || ParentOf(owner) != search->Started)
    return TRUE;
  for (HWND closed : *search->Closed)
    if (closed == window) return TRUE;
  search->Window = window;
  return FALSE;
}

// Ends process and the programs it started. While process runs its id is its own, so a
// program that names it as parent is one of its own.
inline void EndWithItsChildren(HANDLE process, DWORD id) {
  if (HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0); snapshot != INVALID_HANDLE_VALUE) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID != id) continue;
      if (HANDLE child = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID); child != nullptr) {
        TerminateProcess(child, 1);
        CloseHandle(child);
      }
    }
    CloseHandle(snapshot);
  }
  TerminateProcess(process, 1);
}

}  // namespace detail

struct RRun {
  DWORD ExitCode = 0;
  std::string Output;  // standard output and error, in the order written
  bool Ended = false;
};

// Runs a command line with its output (and error) in one pipe, as a script reads it.
inline RRun RunCaptured(std::wstring commandLine, const std::wstring& folder = {},
                        const TEnvironment& environment = {}) {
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
  std::wstring block = detail::EnvironmentBlock(environment);
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                      block.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &process);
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

enum class WindowRun { Closed, NoWindow, DidNotEnd, NotStarted };

// The text of a window and of the controls in it (a message box's text among them).
inline std::wstring WindowText(HWND window) {
  std::wstring text;
  const auto add = [](HWND control, LPARAM into) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(control, buffer, 4096);
    *reinterpret_cast<std::wstring*>(into) += std::wstring(buffer) + L"\n";
    return TRUE;
  };
  add(window, reinterpret_cast<LPARAM>(&text));
  EnumChildWindows(window, add, reinterpret_cast<LPARAM>(&text));
  return text;
}

// Starts program without arguments as Explorer starts a double-clicked one, waits for the
// window it opens (its own, or with byItself false one of a program it started), calls
// whileOpen with it and closes it, and so on with each window that follows (a box before
// the main window) until the program ends.
inline WindowRun RunWithItsWindow(const std::string& program, bool byItself,
                                  const std::function<void(HWND)>& whileOpen = {},
                                  const TEnvironment& environment = {}) {
  const std::wstring exe = WindowsForm(program);
  std::wstring line = L"\"" + exe + L"\"";
  std::wstring block = detail::EnvironmentBlock(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                      nullptr, &startup, &process))
    return WindowRun::NotStarted;
  CloseHandle(process.hThread);
  bool ended = false;
  std::vector<HWND> closed;
  for (int windows = 0; windows < 4 && !ended; ++windows) {
    detail::RWindowSearch search{process.dwProcessId, byItself, &closed, nullptr};
    for (int waited = 0; waited < 60000 && search.Window == nullptr && !ended; waited += 50) {
      ended = WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0;
      if (!ended) EnumWindows(detail::FindWindowOfRun, reinterpret_cast<LPARAM>(&search));
    }
    if (search.Window == nullptr) break;
    if (whileOpen) whileOpen(search.Window);
    PostMessageW(search.Window, WM_CLOSE, 0, 0);
    closed.push_back(search.Window);
    ended = WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0;
  }
  if (!ended) ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  // A program it started and left behind (the window program without a display) would hold
  // the test's output open, and ctest would wait for it for ever.
  if (!ended) detail::EndWithItsChildren(process.hProcess, process.dwProcessId);
  CloseHandle(process.hProcess);
  return !ended ? WindowRun::DidNotEnd : !closed.empty() ? WindowRun::Closed : WindowRun::NoWindow;
}

// Without a display Wine's programs end at once, as they do when the window is another's.
inline bool DisplayHere() { return GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) > 0; }

}  // namespace zelvar::test
