#include "platform/Process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace zelvar {

std::int64_t CurrentProcessId() { return getpid(); }

bool ProcessExists(std::int64_t pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  // Signal 0 checks only; EPERM means it exists but belongs to someone else.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace zelvar
