/*
 * Finds the program's own executable, the temporary folder, the home folder and the program's
 * configuration and state folders. Where an environment variable applies it comes first, then a
 * default. What cannot be found comes back as an empty string, so callers test for empty. The
 * folders end in a separator, which is why names are appended to them directly.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace zelvar {
namespace {

std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != kSeparator) path += kSeparator;
  return path;
}

std::string EnvFolder(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are invalid by the XDG rules and are ignored.
  if (value == nullptr || value[0] != '/') return {};
  return WithSeparator(value);
}

}  // namespace

std::string ExecutablePath() {
  std::array<char, 4096> buffer{};
  // readlink writes no terminator, so its return value is the only measure of the text's length.
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string ExecutableDir() {
  std::string exe = ExecutablePath();
  auto slash = exe.rfind(kSeparator);
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string GetTempDir() {
  std::string dir = EnvFolder("TMPDIR");
  return dir.empty() ? std::string("/tmp/") : dir;
}

std::string HomeDir() {
  std::string home = EnvFolder("HOME");
  if (!home.empty()) return home;
  // Without a usable HOME the account database answers, for the effective user.
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr) return WithSeparator(pw->pw_dir);
  return {};
}

std::string ConfigDir() {
  std::string base = EnvFolder("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME unset and HOME=/home/ann the result is /home/ann/.config/zelvar/.
  if (base.empty() && !HomeDir().empty()) base = HomeDir() + ".config/";
  return base.empty() ? std::string() : base + "zelvar/";
}

std::string StateDir() {
  std::string base = EnvFolder("XDG_STATE_HOME");
  if (base.empty() && !HomeDir().empty()) base = HomeDir() + ".local/state/";
  return base.empty() ? std::string() : base + "zelvar/";
}

// File names are case-sensitive bytes here: the text as it is.
std::string ComparablePathForm(std::string path) { return path; }
// A backslash is a letter of a file name here.
std::string PathFromUser(std::string path) { return path; }

bool IsPortableInstall() {
  const std::string dir = ExecutableDir();
  if (dir.empty()) return false;
  // Shared program folders do not count as portable even when root could write to them. The names
  // end in a slash because ExecutableDir keeps it.
  for (const char* shared : {"/usr/bin/", "/usr/local/bin/", "/bin/", "/usr/games/", "/opt/bin/"})
    if (dir == shared) return false;
  return access(dir.c_str(), W_OK) == 0;
}

}  // namespace zelvar
