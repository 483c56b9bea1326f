// A stand-in for a running game: a copy of sleep(1) started under a name and environment
// of our choosing, so that /proc shows it as the game would be shown. Ended and reaped
// when the object goes.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zelvar::test {

class TStandInGame {
 public:
  // Runs the program file with argv[0] as given (a Wine process shows its Windows path
  // there) and the extra environment entries ("WINEPREFIX=...") added to ours.
  TStandInGame(const std::string& program, const std::string& argv0, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> env(environment);
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string first = argv0, seconds = "30";
    char* argv[] = {first.data(), seconds.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
      throw std::runtime_error("cannot start " + program);
    // The exec is done once /proc names the program file.
    const std::string exe = "/proc/" + std::to_string(pid_) + "/exe";
    for (int i = 0; i < 200; ++i) {
      std::error_code ec;
      if (std::filesystem::read_symlink(exe, ec) == std::filesystem::path(program)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~TStandInGame() { End(); }
  TStandInGame(const TStandInGame&) = delete;
  TStandInGame& operator=(const TStandInGame&) = delete;

  pid_t Pid() const { return pid_; }
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // A copy of sleep(1) at path, executable.
  static void CopySleepTo(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file("/bin/sleep", path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace zelvar::test
