// libFuzzer entry: any bytes through the torrent reader, which must neither crash nor
// read beyond them. The data is copied into its own allocation so that AddressSanitizer
// sees the first byte past the end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "integrity/TorrentParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto copy = std::make_unique<char[]>(size ? size : 1);
  if (size) std::memcpy(copy.get(), data, size);
  zelvar::AFileInfo files;
  zelvar::ParseTorrentFiles(std::string_view(copy.get(), size), files);
  return 0;
}
