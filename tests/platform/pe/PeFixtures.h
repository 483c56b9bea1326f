// The test executables built from fixtures/ and the offsets of their structures, for
// tests that cut or damage them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvar::test {

inline constexpr const char* kArchitectures[] = {"x86_64", "i686"};  // PE32+ and PE32

std::string PeFixturePath(std::string_view name, std::string_view arch);
// The bytes of a test executable; throws, naming the missing tools, when it was not built.
std::string ReadPeFixture(std::string_view name, std::string_view arch);

// File offsets inside a test executable whose resource directories have one entry each.
struct PeOffsets {
  std::size_t PeHeader = 0;  // "PE\0\0"
  std::size_t OptionalHeader = 0;
  std::size_t ResourceSection = 0;  // the .rsrc entry of the section table
  std::size_t ResourceRoot = 0;
  std::size_t TypeEntry = 0;  // the first entry of each directory level
  std::size_t NameEntry = 0;
  std::size_t LanguageEntry = 0;
  std::size_t DataEntry = 0;
  std::size_t VersionData = 0;
  std::size_t VersionSize = 0;
};
PeOffsets LocatePe(std::string_view bytes);

// File offset of the version block whose key is `key` (the first one).
std::size_t FindVersionBlock(std::string_view bytes, std::u16string_view key);
// File offset of the first occurrence of `text` in UTF-16LE.
std::size_t FindUtf16(std::string_view bytes, std::u16string_view text);

std::uint32_t Get32(std::string_view bytes, std::size_t at);
void Put16(std::string& bytes, std::size_t at, std::uint16_t value);
void Put32(std::string& bytes, std::size_t at, std::uint32_t value);

}  // namespace zelvar::test
