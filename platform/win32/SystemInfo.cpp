/*
 * Collects facts about the machine and its user, mostly as display text: Windows version,
 * processors, memory, language and rights. Registry values come through MachineString or a direct
 * ReadDword, locale texts through LocaleText and memory figures through MemoryText. Nothing is
 * cached here, so the functions can be called in any order. Where the system gives no answer, the
 * text is empty or a fixed one such as "n/a" or "Unknown".
 */
#include "platform/SystemInfo.h"

#include "platform/Locale.h"
#include "platform/Registry.h"
#include "platform/SystemInfoText.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace zelvar {
namespace {

const std::string kCurrentVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const std::string kProcessors = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";

std::string MachineString(const std::string& key, const std::string& name) {
  for (const PRegistry& registry : SearchRegistries())
    if (auto value = registry->ReadString(RegistryRoot::LocalMachine, key, name)) return *value;
  return {};
}

std::string LocaleText(LCID locale, LCTYPE type) {
  wchar_t text[128] = {};
  const int n = GetLocaleInfoW(locale, type, text, 128);
  // The count includes the NUL, so 1 is an empty text and 0 a failure; both give an empty string.
  return n > 1 ? Narrow(std::wstring_view(text, static_cast<std::size_t>(n - 1))) : std::string();
}

std::string MemoryText(bool available) {
  MEMORYSTATUSEX status{};
  // The call fails unless dwLength holds the structure's size beforehand.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return "Unknown";
  return FormatMebibytes(available ? status.ullAvailPhys : status.ullTotalPhys);
}

}  // namespace

std::string GetOSName() { return MachineString(kCurrentVersion, "ProductName"); }

std::string GetOSVersion() {
  // The real version: GetVersionEx lies to programs without a compatibility entry.
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  // ntdll.dll is mapped into every Windows process, so its handle needs neither loading nor
  // freeing.
  const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (rtlGetVersion == nullptr || rtlGetVersion(&info) != 0) return {};
  std::string text = std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
                     std::to_string(info.dwBuildNumber);
  // A service pack follows the numbers, as in "6.1.7601 Service Pack 1"; without one the text ends
  // at the build number.
  if (info.szCSDVersion[0] != L'\0') text += " " + Narrow(info.szCSDVersion);
  return text;
}

std::string GetOSBits() {
  SYSTEM_INFO info{};
  // Under WOW64 a 32-bit build learns the real architecture here, where GetSystemInfo would report
  // x86.
  GetNativeSystemInfo(&info);
  switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
    case PROCESSOR_ARCHITECTURE_ARM64: return "x64";
    case PROCESSOR_ARCHITECTURE_INTEL: return "x86";
    default: return {};
  }
}

std::string GetSystemRoot() {
  wchar_t folder[MAX_PATH + 1] = {};
  // Gives the shared Windows folder even in a Terminal Server session, where GetWindowsDirectory
  // may give a private one.
  const UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return "C:/Windows/";
  std::string root = NarrowPath(std::wstring_view(folder, n));
  return root.ends_with('/') ? root : root + "/";
}

std::string GetSystemLanguageName() {
  return LocaleText(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SENGLANGUAGE);
}

std::string GetKeyboardLanguage() {
  // The low word of a layout handle is its input language; thread 0 means the calling thread.
  const LANGID language = LOWORD(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)));
  std::string abbreviation = LocaleText(MAKELCID(language, SORT_DEFAULT), LOCALE_SABBREVLANGNAME);
  for (char& c : abbreviation)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return abbreviation.empty() ? std::string("n/a") : abbreviation;
}

std::string GetDecimalSeparator() { return UserDecimalSeparator(); }

bool IsAdmin() {
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                &administrators))
    return false;
  BOOL member = FALSE;
  // The null token means the caller's own. An administrator running without elevation counts as
  // "User", because the group is then present in the token for denying only.
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member != FALSE;
}

std::string GetUserType() { return IsAdmin() ? "Admin" : "User"; }

std::uint16_t GetCPUCount() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return info.dwNumberOfProcessors == 0 ? 1 : static_cast<std::uint16_t>(info.dwNumberOfProcessors);
}

std::string GetCPUName(int index) {
  // The index is the name of the processor's subkey, counted from 0.
  std::string name = MachineString(kProcessors + std::to_string(index), "ProcessorNameString");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string GetCPUSpeed(int index) {
  for (const PRegistry& registry : SearchRegistries())
    if (auto mhz = registry->ReadDword(RegistryRoot::LocalMachine, kProcessors + std::to_string(index), "~MHz"))
      return std::to_string(*mhz);
  return {};
}

std::string GetMemorySize() { return MemoryText(false); }

std::string GetAvailMemorySize() { return MemoryText(true); }

}  // namespace zelvar
