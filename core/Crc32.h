// The CRC-32 of ZIP archives (the IEEE polynomial, reflected).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvar {

// Continues crc (0 for a start) over the bytes.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace zelvar
