/*
 * Loads the built test executables as strings and turns the PE structures inside them into file
 * offsets, so tests can change a field in place. LocatePe follows the pointers from the headers to
 * the version data by means of Get32. The Put functions overwrite without changing the length, so
 * offsets taken from the intact bytes stay right for a damaged copy.
 */
#include "tests/platform/pe/PeFixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zelvar::test {

std::string PeFixturePath(std::string_view name, std::string_view arch) {
  return std::string(ZELVAR_PE_FIXTURES_DIR) + std::string(name) + "_" + std::string(arch) + ".exe";
}

std::string ReadPeFixture(std::string_view name, std::string_view arch) {
  std::string path = PeFixturePath(name, arch);
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("test executable " + path +
                             " was not built: the mingw-w64 binutils (windres, as, ld) or cpp are missing; "
                             "install binutils-mingw-w64-x86-64 and binutils-mingw-w64-i686");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Little-endian, highest byte first into v: 19 04 E3 04 gives 0x04E30419. The cast keeps bytes
// from 0x80 up from spreading their sign, and at() throws past the end.
std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

PeOffsets LocatePe(std::string_view bytes) {
  PeOffsets o;
  o.PeHeader = Get32(bytes, 0x3C);
  o.OptionalHeader = o.PeHeader + 24;
  // Both fields have 16 bits, so the mask drops the two bytes read beyond them.
  std::size_t sectionCount = Get32(bytes, o.PeHeader + 6) & 0xFFFF;
  std::size_t optionalSize = Get32(bytes, o.PeHeader + 20) & 0xFFFF;
  std::size_t table = o.OptionalHeader + optionalSize;
  for (std::size_t i = 0; i < sectionCount; ++i) {
    std::size_t at = table + i * 40;
    if (bytes.substr(at, 6) == std::string_view(".rsrc\0", 6)) o.ResourceSection = at;
  }
  if (o.ResourceSection == 0) throw std::runtime_error("test executable without a .rsrc section");
  std::uint32_t rva = Get32(bytes, o.ResourceSection + 12);
  o.ResourceRoot = Get32(bytes, o.ResourceSection + 20);
  // The high bit only marks a subdirectory; the rest is the offset from the resource root.
  auto target = [&](std::size_t entry) { return o.ResourceRoot + (Get32(bytes, entry + 4) & 0x7FFFFFFF); };
  o.TypeEntry = o.ResourceRoot + 16;
  o.NameEntry = target(o.TypeEntry) + 16;
  o.LanguageEntry = target(o.NameEntry) + 16;
  o.DataEntry = target(o.LanguageEntry);
  // The data entry holds an address in the loaded image, unlike the offsets above: with the
  // section at 0x5000 and the data at 0x5060, it lies 0x60 past the root.
  o.VersionData = o.ResourceRoot + (Get32(bytes, o.DataEntry) - rva);
  o.VersionSize = Get32(bytes, o.DataEntry + 4);
  return o;
}

std::size_t FindUtf16(std::string_view bytes, std::u16string_view text) {
  std::string encoded;
  for (char16_t c : text) {
    encoded += static_cast<char>(c & 0xFF);
    encoded += static_cast<char>(c >> 8);
  }
  std::size_t at = bytes.find(encoded);
  if (at == std::string_view::npos) throw std::runtime_error("text not found in the test executable");
  return at;
}

std::size_t FindVersionBlock(std::string_view bytes, std::u16string_view key) {
  std::u16string terminated(key);
  terminated += u'\0';
  // Three 16-bit words, length, value length and type, stand before the key. The NUL keeps a
  // longer text with the same beginning from matching.
  return FindUtf16(bytes, terminated) - 6;
}

}  // namespace zelvar::test
