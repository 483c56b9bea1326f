// Any text as the update server's answers: the integrity-check answer with its torrent
// addresses, the server's version.xml, and its paths.xml's HD packages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "integrity/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* marker : {"_client.torrent", "_locale_", "_sdcontent.torrent", "_hdcontent.torrent"})
    (void)zelvar::ExtractTorrentURL(text, marker);
  (void)zelvar::ExtractVersionTag(text);
  zelvar::AFileInfo files;
  zelvar::AddHDPackages(text, files);
  return 0;
}
