// Any text as a Wine registry file, and the lookups the program makes in one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/WineRegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto hive = zelvar::TWineHive::Parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!hive) return 0;
  // The child names come from the parsed text itself, so the value lookups reach keys that the
  // input made up. The empty key starts this at the top level.
  for (const char* key : {"", "Software", "Software\\Wine", "Software\\Classes",
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"}) {
    (void)hive->HasKey(key);
    for (const std::string& name : hive->SubkeyNames(key)) {
      // The separator is left out for the empty key: "" with "Software" gives "Software", while
      // "Software" with "Wine" gives "Software\Wine".
      const std::string child = std::string(key) + (*key ? "\\" : "") + name;
      for (const char* value : {"", "AppData", "DisplayIcon"})
        if (const auto found = hive->Value(child, value)) {
          (void)zelvar::RegistryString(*found);
          (void)zelvar::RegistryDword(*found);
        }
    }
  }
  return 0;
}
