// The processor identification instruction, where the processor has one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zelvar {

// EAX, EBX, ECX, EDX of leaf 1; none on a processor without the instruction.
std::optional<std::array<std::uint32_t, 4>> CpuIdLeaf1();

}  // namespace zelvar
