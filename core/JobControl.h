// One control for every long piece of work (the scan, the backup, the deletion, the
// restore): the worker writes its phase, counters and current item into it and asks it
// whether to stop; a window or the console's progress line reads it on a timer of its own,
// as 7-Zip's progress dialog polls its progress object. Nothing calls back into a view.
// Every member may be used from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace zelvar {

enum class JobPhase : std::uint8_t {
  Idle,         // nothing runs yet
  Scanning,     // Done: files found so far
  Downloading,  // the update server's lists; Done of Total percent
  Compressing,  // the backup written; Done of Total bytes
  Checking,     // the written archive tested; Done of Total bytes
  Deleting,     // Done files and links removed of about Total
  Reading,      // a backup opened and its entries judged; Done of Total when it says
  Restoring,    // a backup's entries tested and written aside; Done of Total bytes
  Placing,      // the restored files put in their places
};

// What a poller sees at one moment: phase, counters and item belong together.
struct RJobSnapshot {
  JobPhase Phase = JobPhase::Idle;
  std::uint64_t Done = 0;
  std::uint64_t Total = 0;  // 0: not known
  std::string Item;         // the file or step at work now; may be empty
  bool Stopping = false;    // a stop was asked and the work has not ended yet
  // 0 to 100, or -1 when the total is not known.
  int Percent() const;
};

class TJobControl {
 public:
  TJobControl() = default;
  TJobControl(const TJobControl&) = delete;
  TJobControl& operator=(const TJobControl&) = delete;

  void RequestStop() noexcept { stop_.store(true); }
  bool StopRequested() const noexcept { return stop_.load(std::memory_order_relaxed); }
  // The flag itself, for code that polls an atomic (7-Zip's streams).
  const std::atomic<bool>& StopFlag() const noexcept { return stop_; }

  // A new phase: its counters start at 0 and the item is cleared.
  void Begin(JobPhase phase, std::uint64_t total = 0);
  void SetTotal(std::uint64_t total) noexcept { total_.store(total, std::memory_order_relaxed); }
  void SetDone(std::uint64_t done) noexcept { done_.store(done, std::memory_order_relaxed); }
  void Add(std::uint64_t count) noexcept { done_.fetch_add(count, std::memory_order_relaxed); }
  void SetItem(std::string item);
  // Ready for the next job: Idle, counters at 0, no stop asked.
  void Reset();

  JobPhase Phase() const noexcept { return static_cast<JobPhase>(phase_.load()); }
  RJobSnapshot Snapshot() const;

 private:
  std::atomic<bool> stop_{false};
  // Odd while Begin rewrites phase and counters together, so a snapshot never mixes
  // one phase's counters with another's.
  std::atomic<std::uint32_t> version_{0};
  std::atomic<std::uint8_t> phase_{static_cast<std::uint8_t>(JobPhase::Idle)};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> total_{0};
  mutable std::mutex itemLock_;
  std::string item_;
};

}  // namespace zelvar
