#include "client/StartupSearch.h"

#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "platform/Paths.h"
#include "settings/Globals.h"

namespace zelvar {

RStartupSearch SearchClientAtStartup(const RSettingsGlobals& settings, bool settingsFromFile, RWOTInfo& client) {
  client.WOTExe.clear();
  RStartupSearch result;

  const bool remembered = settings.SaveSelectedClientPath && settingsFromFile;
  if (remembered) {
    result.ShownPath = settings.GameFileName;
    client = GetWOTInfo(result.ShownPath);
  }
  // A remembered client that is gone (moved, or a path an older version kept) leaves the
  // search to find one.
  if (!IsClientLocated(client)) {
    // An unknown own folder is skipped: empty text would mean the registry search.
    if (const std::string own = ExecutableDir(); settings.SearchInCurrentFolder && !own.empty())
      client = GetWOTInfo(own);
    if (!IsClientLocated(client) && settings.SearchInRegistry) client = GetWOTInfo("");
    if (!IsClientLocated(client) && !remembered) client = GetWOTInfo(settings.GameFileName);
    result.ShownPath = IsClientLocated(client) ? client.WOTExe : settings.GameFileName;
  }
  result.ReadyToScan = FileExists(client.VersionXML);
  return result;
}

}  // namespace zelvar
