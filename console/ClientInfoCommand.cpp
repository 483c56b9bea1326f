#include "console/ClientInfoCommand.h"

#include "client/ClientRecordJson.h"
#include "client/StartupSearch.h"
#include "client/WOTInfoReader.h"
#include "console/ExitCodes.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "platform/WinePrefix.h"

namespace zelvar {

bool ApplyWinePrefixOption(const std::string& winePrefix, unsigned language) {
  if (winePrefix.empty()) return true;
  SetWinePrefixOption(winePrefix);
  if (IsWinePrefix(WinePrefixOption())) return true;
  UI().ShowError(TextWith(sNotWinePrefix, language, {winePrefix}));
  return false;
}

int RunClientInfo(const std::string& wotPath, const std::string& winePrefix, std::ostream& out, RRunContext& context) {
  if (!ApplyWinePrefixOption(winePrefix, context.Language)) return kExitClientNotFound;
  if (wotPath.empty())
    SearchClientAtStartup(context.Settings, false, context.Client);  // the console run has no settings file
  else
    context.Client = GetWOTInfo(wotPath);

  const RWOTInfo& info = context.Client;
  // File names need not be valid UTF-8; such bytes are shown replaced rather than lost.
  out << ClientRecordToJson(info).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return IsClientLocated(info) && !info.ReadError ? kExitSuccess : kExitClientNotFound;
}

}  // namespace zelvar
