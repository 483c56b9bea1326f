// SHA-256 (FIPS 180-4): how a file the program carries proves itself before it is used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvar {

class TSha256 {
 public:
  TSha256();
  void Add(const void* data, std::size_t size);
  // The digest as 64 lower-case hexadecimal digits; the object is spent afterwards.
  std::string HexDigest();

 private:
  void Block(const std::uint8_t* block);
  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest of the bytes, as TSha256::HexDigest gives it.
std::string Sha256Hex(const void* data, std::size_t size);

}  // namespace zelvar
