// The process-wide stop request: Ctrl-C, SIGTERM, or the window's Stop and close. Long
// waits that cannot be handed a control of their own (network transfers deep inside a
// scan) poll it.
#pragma once

#include <atomic>

namespace zelvar {

// Lock-free, so a signal handler may set it.
inline std::atomic<bool> gStopRequest{false};
static_assert(std::atomic<bool>::is_always_lock_free);

inline void RequestStop() noexcept { gStopRequest.store(true); }
inline bool StopRequested() noexcept { return gStopRequest.load(); }
inline void ResetStopRequest() noexcept { gStopRequest.store(false); }

}  // namespace zelvar
