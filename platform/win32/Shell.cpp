#include "platform/Shell.h"

#include "core/FolderPath.h"
#include "platform/WindowsPathForm.h"
#include "platform/win32/CommandLineQuote.h"
#include "platform/win32/LaunchPath.h"
#include "platform/win32/WideText.h"

#include <shellapi.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace zelvar {
namespace {

// The current environment with the given names replaced, as a CreateProcessW block.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::wstring block;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* e = current; e != nullptr && *e != L'\0'; e += wcslen(e) + 1) {
    const std::wstring entry = e;
    bool replaced = false;
    for (const auto& [name, value] : extra)
      if (CompareStringOrdinal(entry.c_str(), static_cast<int>(std::min(entry.size(), name.size() + 1)),
                               (Wide(name) + L"=").c_str(), -1, TRUE) == CSTR_EQUAL)
        replaced = true;
    if (!replaced) block += entry + L'\0';
  }
  if (current != nullptr) FreeEnvironmentStringsW(current);
  for (const auto& [name, value] : extra) block += Wide(name + "=" + value) + L'\0';
  return block + L'\0';
}

// A path in the program's form as the system's plain form: backslashes, no \\?\.
std::wstring PlainWide(const std::string& path) {
  std::wstring plain = Wide(ProgramPathForm(path));
  std::replace(plain.begin(), plain.end(), L'/', L'\\');
  return plain;
}

}  // namespace

std::string ShortPathForm(const std::string& path) {
  const std::string program = WithoutTrailingSeparators(ProgramPathForm(path));
  std::size_t slash = program.find('/');
  if (!IsWindowsDrivePath(program) || slash == std::string::npos) return {};
  std::string built = program.substr(0, slash);
  while (slash != std::string::npos) {
    const std::size_t next = program.find('/', slash + 1);
    const std::string name = program.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW(WidePath(program.substr(0, next)).c_str(), FindExInfoStandard, &data,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return {};
    FindClose(find);
    built += "/" + (data.cAlternateFileName[0] != L'\0' ? Narrow(data.cAlternateFileName) : name);
    slash = next;
  }
  return built;
}

std::wstring LaunchablePath(const std::string& path, bool longFormAllowed) {
  std::wstring plain = PlainWide(path);
  if (plain.size() < MAX_PATH) return plain;
  if (const std::string shortForm = ShortPathForm(path); !shortForm.empty()) {
    plain = PlainWide(shortForm);
    if (plain.size() < MAX_PATH) return plain;
  }
  return longFormAllowed ? WidePath(path) : std::wstring();
}

bool OpenURL(const std::string& urlOrFolder) {
  const std::wstring target = Wide(urlOrFolder);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = target.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != 0;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::wstring exe = LaunchablePath(program, true);
  std::wstring commandLine = QuotedArgument(exe);
  for (const std::string& argument : arguments) commandLine += L" " + QuotedArgument(Wide(argument));
  std::wstring env = EnvironmentBlock(environment);
  // A working folder too long for the system even in its short form: the program starts in ours.
  const std::wstring folder = LaunchablePath(ContainingFolder(ProgramPathForm(program)), false);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program is named by the command line's first argument, a whole path: Wine does not
  // start one given in its short form as the application name.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, env.data(),
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Windows has no exec: the program runs as a child with this console and these streams,
// and this process ends with its exit code.
std::string ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments) {
  const std::wstring exe = Wide(ProgramPathForm(program));
  std::wstring commandLine = QuotedArgument(exe);
  for (std::size_t i = 1; i < arguments.size(); ++i) commandLine += L" " + QuotedArgument(Wide(arguments[i]));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return SystemMessage(GetLastError());
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  ExitProcess(code);
}

// On Windows a Windows program is just a program; there is no prefix.
bool StartWindowsProgram(const std::string& exe, const std::string&) { return StartProgram(exe, {}); }

// The shell opens folders and addresses itself and starts programs without a loader.
std::string MissingDesktopOpener() { return {}; }
std::string MissingWindowsLoader() { return {}; }

}  // namespace zelvar
