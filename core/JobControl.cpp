/*
 * Publishes a worker's progress to pollers: atomics under a version counter for phase and
 * counters, a mutex for the item text.
 */
#include "core/JobControl.h"

#include <thread>

namespace zelvar {

int RJobSnapshot::Percent() const {
  if (Total == 0) return -1;
  if (Done >= Total) return 100;
  // Rounds down, so 999 of 1000 gives 99.
  return static_cast<int>(Done * 100 / Total);
}

void TJobControl::Begin(JobPhase phase, std::uint64_t total) {
  const std::lock_guard<std::mutex> guard(itemLock_);
  // The lock keeps two Begin calls apart; overlapping, their increments could make the version
  // even in mid-write.
  version_.fetch_add(1);
  phase_.store(static_cast<std::uint8_t>(phase));
  done_.store(0);
  total_.store(total);
  item_.clear();
  version_.fetch_add(1);
}

void TJobControl::SetItem(std::string item) {
  const std::lock_guard<std::mutex> guard(itemLock_);
  item_ = std::move(item);
}

void TJobControl::Reset() {
  Begin(JobPhase::Idle);
  stop_.store(false);
}

RJobSnapshot TJobControl::Snapshot() const {
  RJobSnapshot shot;
  for (;;) {
    const std::uint32_t before = version_.load();
    if ((before & 1U) != 0) {
      std::this_thread::yield();
      continue;
    }
    shot.Phase = static_cast<JobPhase>(phase_.load());
    shot.Done = done_.load();
    shot.Total = total_.load();
    // An unchanged version means no Begin came between the reads; SetDone and Add do not touch it.
    if (version_.load() == before) break;
  }
  {
    const std::lock_guard<std::mutex> guard(itemLock_);
    shot.Item = item_;
  }
  shot.Stopping = StopRequested();
  return shot;
}

}  // namespace zelvar
