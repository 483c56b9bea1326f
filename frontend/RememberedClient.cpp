#include "frontend/RememberedClient.h"

#include "client/WOTInfoReader.h"
#include "platform/WindowsPathForm.h"
#include "settings/Globals.h"

namespace zelvar {

std::string RememberedClientPath(const RWOTInfo& client, const std::string& given) {
  if (!IsClientLocated(client)) return {};
  if (IsWindowsDrivePath(given) && GetWOTInfo(given).WOTExe == client.WOTExe) return given;
  return client.WOTExe;
}

void RememberClient(const RWOTInfo& client, const std::string& given) {
  if (!Settings().SaveSelectedClientPath) return;
  if (std::string path = RememberedClientPath(client, given); !path.empty()) Settings().GameFileName = std::move(path);
}

}  // namespace zelvar
