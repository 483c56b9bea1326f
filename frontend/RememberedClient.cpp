/*
 * Chooses which path of a located client to keep, and stores it only when remembering is on.
 */
#include "frontend/RememberedClient.h"

#include "client/WOTInfoReader.h"
#include "platform/WindowsPathForm.h"

namespace zelvar {

std::string RememberedClientPath(const RWOTInfo& client, const std::string& given) {
  if (!IsClientLocated(client)) return {};
  // The user's text is resolved anew and kept only if it leads to the same executable.
  if (IsWindowsDrivePath(given) && GetWOTInfo(given).WOTExe == client.WOTExe) return given;
  return client.WOTExe;
}

void RememberClient(RSettingsGlobals& settings, const RWOTInfo& client, const std::string& given) {
  if (!settings.SaveSelectedClientPath) return;
  if (std::string path = RememberedClientPath(client, given); !path.empty()) settings.GameFileName = std::move(path);
}

}  // namespace zelvar
