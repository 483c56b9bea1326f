// Any bytes as a package's meta.xml, and its version text against another.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Language.h"
#include "scanner/ModMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zelvar::RModMeta meta = zelvar::ParseModMeta(bytes, zelvar::kEnglish);
  (void)zelvar::CompareVersions(meta.Version, bytes.substr(0, size / 2));
  (void)zelvar::IsVersionFolderName(bytes);
  return 0;
}
