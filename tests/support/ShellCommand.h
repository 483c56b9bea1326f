// Running the independent tools that judge our output (unzip, 7z, zipinfo, mktorrent,
// transmission-show) through the shell.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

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

}  // namespace zelvar::test
