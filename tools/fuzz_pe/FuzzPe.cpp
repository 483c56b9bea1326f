// Feeds arbitrary bytes to the PE version reader and to the lookups that follow it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PeVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto info = zelvar::ParsePeVersion(std::string_view(reinterpret_cast<const char*>(data), size));
  if (info) {
    zelvar::FormatFileVersion(*info);
    zelvar::QueryVersionString(*info, zelvar::StringTableKey(*info), "FileDescription");
  }
  return 0;
}
