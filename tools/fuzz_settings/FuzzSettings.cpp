// Any bytes as Zelvar.json: the reader, the conversion to the settings object and the
// reading of every setting from it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/Globals.h"
#include "settings/JsonReader.h"
#include "settings/SettingsObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zelvar::SettingsJson defaults = zelvar::MakeSettingsObject({}, 0, "01.01.2026");
  const zelvar::RSOResult parsed =
      zelvar::ParseSuperObject(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.Error) return 0;
  const zelvar::SettingsJson object(*parsed.Data);
  (void)zelvar::FindDotted(object, "system.settingsfile.version");
  zelvar::RSettingsGlobals settings;
  std::uint16_t language = 0;
  zelvar::ReadSettingsObject(object, defaults, settings, language);
  (void)object.dump(2, ' ', true, zelvar::SettingsJson::error_handler_t::replace);
  return 0;
}
