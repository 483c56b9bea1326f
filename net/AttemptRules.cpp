#include "net/AttemptRules.h"

#include <thread>

#include "platform/Terminal.h"

namespace zelvar {

namespace {
constexpr auto kAttemptPause = std::chrono::milliseconds(500);
}

bool StopAsked(const TransferOptions& options) {
  // A stop signal ends every wait; a job's stop the waits of its own work.
  return StopRequestedBySignal() || (options.StopRequested && options.StopRequested());
}

bool PauseBeforeAttempt(const TransferOptions& options, std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + kAttemptPause;
  // Refused without waiting: with 400 ms left, a 500 ms pause cannot end in time.
  if (end >= deadline) return false;
  while (Clock::now() < end) {
    if (StopAsked(options)) return false;
    // Short slices let a stop request end the pause early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !StopAsked(options);
}

}  // namespace zelvar
