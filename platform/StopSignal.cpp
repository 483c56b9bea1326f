#include <atomic>

#include "platform/Terminal.h"

namespace zelvar {

namespace {

// Lock-free, so a signal handler may set it.
std::atomic<bool> gStopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

bool RecordStopSignal() noexcept { return gStopSignalled.exchange(true); }
bool StopRequestedBySignal() { return gStopSignalled.load(); }
void ClearStopRequest() { gStopSignalled.store(false); }

}  // namespace zelvar
