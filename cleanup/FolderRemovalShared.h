// What the threads removing one tree share; inside the cleanup layer only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "cleanup/FolderRemoval.h"

namespace zelvar {

// A tree the scan found this many files in is removed on several threads.
inline constexpr std::int64_t kThreadedFromFiles = 4096;

struct TFolderRemover::RShared {
  std::atomic<bool> Stop{false};
  std::atomic<std::size_t> Removed{0};
  std::size_t Base = 0;  // the log's count when the threads began

  // Counts one more removal; gives the whole count so far.
  std::size_t Count() { return Base + Removed.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::size_t Seen() const { return Base + Removed.load(std::memory_order_relaxed); }
};

}  // namespace zelvar
