// Any text as the client's small files: version.xml, game_info.xml (its publisher, its
// content groups and update servers) and the version folders paths.xml names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ClientFacts.h"
#include "integrity/GameInfo.h"
#include "integrity/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zelvar::RWOTInfo info;
  (void)zelvar::ParseVersionXML(text, info);
  (void)zelvar::PublisherIdOf(text);
  (void)zelvar::TextAfterMarker(text, "<Path>./mods/");
  zelvar::RWOTScan scan;
  zelvar::ParseGameInfo(text, scan);
  (void)zelvar::ChooseVersion(scan.ClientInstalled, scan.ClientAvailable);
  return 0;
}
