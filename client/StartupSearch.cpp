#include "client/StartupSearch.h"

#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "platform/Paths.h"
#include "settings/Globals.h"

namespace zelvar {

RStartupSearch SearchClientAtStartup(bool settingsFromFile) {
  const RSettingsGlobals& settings = Settings();
  RWOTInfo& client = CurrentClient();
  client.WOTExe.clear();
  RStartupSearch result;

  if (settings.SaveSelectedClientPath && settingsFromFile) {
    result.ShownPath = settings.GameFileName;
    client = GetWOTInfo(result.ShownPath);
  } else {
    // An unknown own folder is skipped: empty text would mean the registry search.
    if (const std::string own = ExecutableDir(); settings.SearchInCurrentFolder && !own.empty()) client = GetWOTInfo(own);
    if (!IsClientLocated(client) && settings.SearchInRegistry) client = GetWOTInfo("");
    if (!IsClientLocated(client)) client = GetWOTInfo(settings.GameFileName);
    result.ShownPath = IsClientLocated(client) ? client.WOTExe : settings.GameFileName;
  }
  result.ReadyToScan = FileExists(client.VersionXML);
  return result;
}

}  // namespace zelvar
