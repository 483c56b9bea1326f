// The id of a process that has just ended: what a killed run leaves in its file names.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace zelvar::test {

inline std::int64_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace zelvar::test
