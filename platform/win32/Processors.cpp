#include "platform/Processors.h"

#include <windows.h>

#include <bit>
#include <thread>

namespace zelvar {

// The process's affinity mask where it tells (one processor group), else the machine's count.
unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

}  // namespace zelvar
