// The real program started from a test: its exit code and what it wrote, with no display
// and the C locale unless the environment given says otherwise.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempTree.h"

namespace zelvar::test {

struct RunResult {
  int code = -1;
  std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// args is shell text, written by the tests themselves.
// stdoutTarget: where standard output goes instead of a file that is read back.
inline RunResult RunZelvar(const std::string& args, const std::string& environment = "",
                           const std::string& stdoutTarget = "") {
  // Each run its own folder: ctest runs these cases side by side.
  const TempTree tree;
  const std::filesystem::path dir = tree.Path();
  const std::string out = stdoutTarget.empty() ? (dir / "out").string() : stdoutTarget;
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C LANG=C " + environment +
                              " '" ZELVAR_EXE "' " + args + " >'" + out + "' 2>'" + (dir / "err").string() + "'";
  RunResult r;
  const int status = std::system(command.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stdoutTarget.empty()) r.out = ReadAll(dir / "out");
  r.err = ReadAll(dir / "err");
  return r;
}

}  // namespace zelvar::test
