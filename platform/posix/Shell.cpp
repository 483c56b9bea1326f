/*
 * Starts other programs detached from this one, or puts one in the place of this process. The
 * openers and starters go through Spawn, which prepares arguments and environment before it forks,
 * then learns from an exit status and a pipe whether the program really started. ReplaceProcess
 * does not fork and returns only when it fails. The two Missing functions return the name of a
 * helper that cannot be found, or an empty string when it is there.
 */
#include "platform/Shell.h"

#include "core/FolderPath.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace zelvar {
namespace {

std::vector<std::string> CurrentEnvironment(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // The "=" is part of the comparison, so replacing WINEPREFIX does not also drop
    // WINEPREFIX_OLD. An inherited entry left in place would put the same name in the list twice.
    for (const auto& [name, value] : extra)
      if (entry.rfind(name + "=", 0) == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

// Runs program detached from us: a double fork, so no zombie is left behind and the
// caller never waits for it.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder,
           const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into argvText, and those of envp into envText. Both vectors must be complete
  // before this and must not change until the exec.
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText = CurrentEnvironment(environment);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  int status[2];
  // Close-on-exec is the success signal: an exec that works closes the write end without a byte,
  // one that fails leaves it open for the failure byte.
  if (pipe2(status, O_CLOEXEC) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(status[0]);
    close(status[1]);
    return false;
  }
  if (child == 0) {
    close(status[0]);
    // A new session takes the program off our controlling terminal, so Ctrl+C there does not reach
    // it.
    setsid();
    if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(127);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execvpe(argv[0], argv.data(), envp.data());
      char failed = 1;
      (void)!write(status[1], &failed, 1);
      _exit(127);
    }
    _exit(grandchild < 0 ? 127 : 0);
  }
  // Our own copy of the write end must go first, or the read below would wait forever after a
  // successful exec.
  close(status[1]);
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  char failed = 0;
  ssize_t n = read(status[0], &failed, 1);  // closed without a byte: exec succeeded
  close(status[0]);
  // The exit status reports a failed chdir or second fork, the pipe a failed exec.
  return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0 && n == 0;
}

constexpr const char* kOpener = "xdg-open";
constexpr const char* kWindowsLoader = "wine";

// As execvp would find it: a name with a slash as it is, else along PATH.
bool ProgramFound(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  std::size_t start = 0;
  // The "<=" lets a trailing colon count: "/bin:" gives /bin and then an empty entry, which stands
  // for the current folder.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end == start ? "." : folders.substr(start, end - start);
    if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string MissingDesktopOpener() { return ProgramFound(kOpener) ? std::string() : kOpener; }
std::string MissingWindowsLoader() { return ProgramFound(kWindowsLoader) ? std::string() : kWindowsLoader; }

bool OpenURL(const std::string& urlOrFolder) { return Spawn(kOpener, {urlOrFolder}, {}, {}); }

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::pair<std::string, std::string>>& environment) {
  return Spawn(program, arguments, ContainingFolder(program), environment);
}

std::string ReplaceProcess(const std::string& program, const std::vector<std::string>& arguments) {
  // The caller supplies argv[0] as the first argument; program only tells execv what to load.
  std::vector<std::string> argvText = arguments;
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  return std::strerror(errno);
}

bool StartWindowsProgram(const std::string& exe, const std::string& winePrefix) {
  std::vector<std::pair<std::string, std::string>> env;
  // With no prefix given, a WINEPREFIX already in our environment is passed on as it is.
  if (!winePrefix.empty()) {
    env.emplace_back("WINEPREFIX", WithoutTrailingSeparators(winePrefix));
  }
  return Spawn(kWindowsLoader, {exe}, ContainingFolder(exe), env);
}

}  // namespace zelvar
