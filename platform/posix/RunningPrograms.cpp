/*
 * Lists running processes from /proc with the paths their programs may be known by: the exe link,
 * and the first command-line argument when it is a full path. For a Windows path in that argument,
 * the process's own environment gives the Wine prefix used to translate it. Processes can end
 * during the scan or refuse to be read; those reads give empty text and the scan goes on.
 */
#include "platform/RunningPrograms.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/WindowsPathForm.h"
#include "platform/WinePrefix.h"

namespace zelvar {
namespace {

// A /proc file's bytes, at most limit of them; empty when it cannot be read.
std::string ProcFile(const std::string& path, std::size_t limit) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  // Files in /proc usually report a size of 0, so the content is read piece by piece until read
  // returns nothing.
  while (bytes.size() < limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

std::string LinkText(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// A variable of a NUL-separated environment block.
std::string Variable(std::string_view block, std::string_view name) {
  std::size_t at = 0;
  while (at < block.size()) {
    // The last entry may lack its NUL; find then gives npos, and the end of the block is used.
    const std::size_t end = std::min(block.find('\0', at), block.size());
    const std::string_view entry = block.substr(at, end - at);
    // The "=" must follow the name directly, so "HOME" does not match "HOMEPAGE=x".
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return std::string(entry.substr(name.size() + 1));
    at = end + 1;
  }
  return {};
}

}  // namespace

std::vector<RRunningProgram> RunningPrograms() {
  std::vector<RRunningProgram> programs;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return programs;
  while (const dirent* entry = readdir(proc)) {
    const std::string_view name = entry->d_name;
    // Only folders named by digits alone are processes; "self" and "meminfo" are skipped.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const std::string base = "/proc/" + std::string(name) + "/";
    RRunningProgram program;
    program.Pid = std::atoll(entry->d_name);
    if (std::string exe = LinkText(base + "exe"); !exe.empty()) program.Paths.push_back(std::move(exe));
    const std::string commandLine = ProcFile(base + "cmdline", 64 * 1024);
    // Arguments are separated by NUL; without one the whole text is the first argument.
    const std::string first = commandLine.substr(0, commandLine.find('\0'));
    if (IsWindowsDrivePath(first)) {
      // Wine shows the Windows program's path as the first argument.
      const std::string environment = ProcFile(base + "environ", 1024 * 1024);
      std::string prefix = Variable(environment, "WINEPREFIX");
      // Without WINEPREFIX Wine uses .wine in the home folder, here that of the examined process,
      // not our own.
      if (prefix.empty()) {
        const std::string home = Variable(environment, "HOME");
        if (!home.empty()) prefix = home + "/.wine";
      }
      if (!prefix.empty() && prefix.back() != '/') prefix += '/';
      if (std::string native = prefix.empty() ? std::string() : WindowsToNative(prefix, first); !native.empty())
        program.Paths.push_back(std::move(native));
    } else if (first.starts_with('/')) {
      program.Paths.push_back(first);
    }
    // A process without a known path, such as a kernel thread, is left out.
    if (!program.Paths.empty()) programs.push_back(std::move(program));
  }
  closedir(proc);
  return programs;
}

}  // namespace zelvar
