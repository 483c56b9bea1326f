// Whether another process still runs: files named after a process id belong to it only
// while it lives.
#pragma once

#include <cstdint>

namespace zelvar {

std::int64_t CurrentProcessId();
// True while a process of that id exists, also one of another user; false for ids that
// no process can have.
bool ProcessExists(std::int64_t pid);

}  // namespace zelvar
