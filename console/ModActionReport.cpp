/*
 * Converts the outcome of a mods action into JSON, joining what the plan decided beforehand with
 * what happened when it was carried out.
 */
#include "console/ModActionReport.h"

namespace zelvar {

const char* ModActionName(EModAction action) {
  switch (action) {
    case EModAction::Disable: return "disable-mod";
    case EModAction::Enable: return "enable-mod";
    case EModAction::DisableAll: return "disable-all-mods";
    case EModAction::EnableAll: return "enable-all-mods";
    case EModAction::CarryOver: return "carry-over-mods";
  }
  // Reached only by a value outside the cases above.
  return "";
}

nlohmann::json ModActionReport(const RModActionResult& result, EModAction action) {
  // Made as an array explicitly, because a default json value is null and an empty list would then
  // be written as null, not [].
  nlohmann::json moves = nlohmann::json::array();
  for (const RManifestMove& move : result.Done) moves.push_back({{"From", move.From}, {"To", move.To}});
  nlohmann::json refused = nlohmann::json::array();
  for (const RModRefusal& r : result.Refused) refused.push_back({{"Path", r.Path}, {"Reason", r.Reason}});
  nlohmann::json kept = nlohmann::json::array();
  for (const RModRefusal& k : result.Plan.Kept) kept.push_back({{"Path", k.Path}, {"Reason", k.Reason}});
  // Kept and Error come from the plan, Refused and Moves from the result itself.
  return {{"Action", ModActionName(action)}, {"Kept", std::move(kept)},
          {"Error", result.Plan.Error},      {"Moves", std::move(moves)},
          {"Refused", std::move(refused)},   {"Archive", result.ArchivePath},
          {"BackupOk", result.Backup.Ok},    {"BackupMessage", result.Backup.Message}};
}

}  // namespace zelvar
