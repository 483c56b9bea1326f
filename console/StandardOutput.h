// Standard output as the console run's outputs use it: output that a full disk or a closed
// pipe did not take is a failure with the system's reason, never a silent success.
#pragma once

#include <optional>
#include <string>

namespace zelvar {

// Puts a watcher between std::cout and its buffer that keeps the reason of a failed
// write; once per process, before the first output.
void WatchStandardOutput();

// Flushes std::cout; the system's reason when it did not take everything written to it.
std::optional<std::string> StandardOutputFailure();

// "Could not write to standard output: No space left on device".
std::string StandardOutputMessage(const std::string& reason);

}  // namespace zelvar
