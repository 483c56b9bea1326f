/*
 * Answers questions about the machine and its user from uname, the environment and text files
 * below /proc, /etc and /usr/lib. ReadSystemFile turns a file it cannot read into empty text, so
 * the parsing helpers find nothing and the getters fall back. The fallback differs by getter: an
 * empty string, "Unknown", "n/a" or one processor. Nothing is kept between calls, so the files are
 * read again for a new question.
 */
#include "platform/SystemInfo.h"

#include "platform/FileRead.h"
#include "platform/Locale.h"
#include "platform/SystemInfoText.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace zelvar {
namespace {

// /proc/cpuinfo of a machine with hundreds of processors is well below this.
constexpr std::size_t kSystemFileCap = 4 * 1024 * 1024;

std::string ReadSystemFile(const char* path) {
  RFileText file = ReadFileCapped(path, kSystemFileCap);
  return file.Status == ReadStatus::Ok ? std::move(file.Text) : std::string();
}

// The first assignment of key in the first of the files that has it.
std::string FirstAssignment(std::initializer_list<const char*> files, std::string_view key) {
  // An empty assignment counts as none, and the search goes on to the next file.
  for (const char* file : files)
    if (std::string value = ShellAssignment(ReadSystemFile(file), key); !value.empty()) return value;
  return {};
}

std::string FirstEnvironment(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  return {};
}

std::string MemoryText(std::string_view key) {
  auto bytes = MemInfoBytes(ReadSystemFile("/proc/meminfo"), key);
  // A missing key or an unreadable file gives "Unknown" rather than a size of zero.
  return bytes ? FormatMebibytes(*bytes) : std::string("Unknown");
}

}  // namespace

std::string GetOSName() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    // Both keys are tried in one file before the next is opened, so a NAME in /etc wins over a
    // PRETTY_NAME in /usr/lib.
    const std::string text = ReadSystemFile(file);
    if (std::string name = ShellAssignment(text, "PRETTY_NAME"); !name.empty()) return name;
    if (std::string name = ShellAssignment(text, "NAME"); !name.empty()) return name;
  }
  return {};
}

std::string GetOSVersion() {
  utsname names{};
  if (uname(&names) != 0) return {};
  return std::string(names.release) + " " + names.version;
}

std::string GetOSBits() {
  utsname names{};
  if (uname(&names) != 0) return {};
  const std::string machine = names.machine;
  // Names such as x86_64, aarch64 and ppc64le carry their width, while s390x is 64-bit without
  // saying so. The answer tells the width, not the architecture: aarch64 gives "x64" too.
  return machine.find("64") != std::string::npos || machine == "s390x" ? "x64" : "x86";
}

std::string GetSystemRoot() { return "/"; }

std::string GetSystemLanguageName() {
  std::string locale = FirstEnvironment({"LC_ALL", "LC_MESSAGES", "LANG"});
  // The system-wide files count only when the user's environment names no locale.
  if (locale.empty()) locale = FirstAssignment({"/etc/default/locale", "/etc/locale.conf"}, "LANG");
  return locale.empty() ? std::string() : LanguageNameOfLocale(locale);
}

std::string GetKeyboardLanguage() {
  std::string layouts = FirstEnvironment({"XKB_DEFAULT_LAYOUT"});
  if (layouts.empty()) layouts = FirstAssignment({"/etc/default/keyboard", "/etc/vconsole.conf"}, "XKBLAYOUT");
  const std::string abbreviation = KeyboardAbbreviation(layouts);
  return abbreviation.empty() ? std::string("n/a") : abbreviation;
}

std::string GetDecimalSeparator() { return UserDecimalSeparator(); }

bool IsAdmin() { return geteuid() == 0; }

std::string GetUserType() { return IsAdmin() ? "Admin" : "User"; }

std::uint16_t GetCPUCount() {
  const std::uint16_t count = CountProcessors(ReadSystemFile("/proc/cpuinfo"));
  // Some processor is running this code, so a cpuinfo in which none is recognised still counts as
  // one.
  return count == 0 ? 1 : count;
}

std::string GetCPUName(int index) {
  const std::string cpuinfo = ReadSystemFile("/proc/cpuinfo");
  std::string name = ProcessorField(cpuinfo, index, "model name");
  return name.empty() ? ProcessorField(cpuinfo, index, "Processor") : name;  // older ARM kernels
}

std::string GetCPUSpeed(int index) {
  const std::string mhz = ProcessorField(ReadSystemFile("/proc/cpuinfo"), index, "cpu MHz");
  if (mhz.empty()) return {};
  char* end = nullptr;
  const double value = std::strtod(mhz.c_str(), &end);
  // An end pointer still at the start means no number was read. A field of "2394.454" passes and
  // is rounded to "2394".
  if (end == mhz.c_str() || value < 0) return {};
  return std::to_string(static_cast<long long>(std::llround(value)));
}

std::string GetMemorySize() { return MemoryText("MemTotal"); }

std::string GetAvailMemorySize() { return MemoryText("MemAvailable"); }

}  // namespace zelvar
