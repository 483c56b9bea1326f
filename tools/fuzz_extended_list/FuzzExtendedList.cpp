// Any text as the extended list, applied to a client folder that does not exist: the
// entries are judged and looked up, nothing is found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scanner/DeepAnalysis.h"
#include "scanner/ExtendedList.h"
#include "scanner/ProtectedFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zelvar::TExtendedListDocument list =
      zelvar::ParseExtendedList(std::string(reinterpret_cast<const char*>(data), size));
  if (!list) return 0;
  (void)zelvar::IsUsableExtendedList(list);
  const std::string client = "/nonexistent-zelvar-fuzz/client/";
  const zelvar::TProtectedFolders guard(client, "/nonexistent-zelvar-fuzz/home/", "");
  zelvar::RList external;
  zelvar::RExclusions exclusions;
  zelvar::ApplyExtendedList(*list, client, external, exclusions, guard);
  return 0;
}
