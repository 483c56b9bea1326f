/*
 * Reads CPUID leaf 1 on x86 builds; other processors, and those without that leaf, give nullopt.
 */
#include "platform/CpuId.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace zelvar {

std::optional<std::array<std::uint32_t, 4>> CpuIdLeaf1() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Zero means that the leaf is not supported.
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return std::nullopt;
  return std::array<std::uint32_t, 4>{a, b, c, d};
#else
  return std::nullopt;
#endif
}

}  // namespace zelvar
