// Running the independent tools that judge our output (unzip, 7z, zipinfo, mktorrent,
// transmission-show) through the shell. The Windows tests run under Wine, whose Unix side
// has the same tools: there the command goes to /bin/sh through Wine, and the paths in it
// are given as JudgePath makes them.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/CommandLineQuote.h"
#else
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Utf8.h"

namespace zelvar::test {

// text as one shell word, whatever characters it holds.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct RCommandResult {
  int ExitCode = -1;   // -1 when the command did not exit by itself
  std::string Output;  // standard output, byte for byte
};

#ifndef _WIN32

// The path as the judges see it: the same path here.
inline std::string JudgePath(const std::string& path) { return path; }
inline bool JudgesAvailable() { return true; }

inline RCommandResult RunShellCommand(const std::string& command) {
  RCommandResult result;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  if (!pipe) return result;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) result.Output.append(buffer, n);
  const int status = pclose(pipe.release());
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

#else

namespace detail {

// Wine's own export that names the Unix file of a Windows path; absent on Windows itself.
using TUnixFileName = char* (*)(const wchar_t*);
inline TUnixFileName WineUnixFileName() {
  static const auto function = reinterpret_cast<TUnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  return function;
}

inline std::wstring WideOf(const std::string& utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

}  // namespace detail

// Under Wine the judges run on its Unix side: the path as that side names it.
inline std::string JudgePath(const std::string& path) {
  const detail::TUnixFileName unixName = detail::WineUnixFileName();
  if (unixName == nullptr) return path;
  char* name = unixName(detail::WideOf(path).c_str());
  if (name == nullptr) return path;
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}
inline bool JudgesAvailable() { return detail::WineUnixFileName() != nullptr; }

// Wine neither waits for a Unix program nor hands it a pipe of ours: the shell writes the
// output and then the exit code to files, and the code's file appears (renamed into
// place) only when the command has ended.
inline RCommandResult RunShellCommand(const std::string& command) {
  RCommandResult result;
  if (!JudgesAvailable()) return result;
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, folder);
  static long counter = 0;
  const std::wstring stem = std::wstring(folder) + L"zelvar-judge-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(InterlockedIncrement(&counter));
  const std::wstring output = stem + L".out", code = stem + L".code";
  const auto unixOf = [](const std::wstring& path) {
    const std::string utf8 = Utf16ToUtf8(std::u16string(path.begin(), path.end()));
    return detail::WideOf(JudgePath(utf8));
  };
  std::wstring line = L"Z:\\usr\\bin\\sh -c " +
                      QuotedArgument(detail::WideOf("( " + command +
                                                    " ) </dev/null >\"$1\"; "
                                                    "echo $? >\"$2.part\" && mv \"$2.part\" \"$2\"")) +
                      L" sh " + QuotedArgument(unixOf(output)) + L" " + QuotedArgument(unixOf(code));
  // Standard handles of its own: when Wine starts a Unix program without them it lets go of
  // this process's standard output, and a later open may take that handle's number.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!started) return result;
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  for (int waited = 0; GetFileAttributesW(code.c_str()) == INVALID_FILE_ATTRIBUTES && waited < 600000; waited += 10)
    Sleep(10);
  const auto read = [](const std::wstring& path) {
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
      char buffer[4096];
      while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, n);
      std::fclose(file);
    }
    return bytes;
  };
  const std::string codeText = read(code);
  if (!codeText.empty()) {
    result.ExitCode = std::atoi(codeText.c_str());
    result.Output = read(output);
  }
  DeleteFileW(output.c_str());
  DeleteFileW(code.c_str());
  return result;
}

#endif

}  // namespace zelvar::test
