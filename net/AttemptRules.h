// What both transfer engines do around their attempts: the stop request they answer and
// the pause between two attempts.
#pragma once

#include <chrono>

#include "net/HttpTransfer.h"

namespace zelvar {

// A stop signal (platform/Terminal.h) or the request's own stop.
bool StopAsked(const TransferOptions& options);
// The pause between attempts, cut short by a stop request; false when the request must
// end instead of trying again (stopped, or the deadline falls inside the pause).
bool PauseBeforeAttempt(const TransferOptions& options, std::chrono::steady_clock::time_point deadline);

}  // namespace zelvar
