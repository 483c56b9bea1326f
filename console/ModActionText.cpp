/*
 * Renders one mods action result twice: as lines for the terminal and as a JSON object for the
 * report. Both read the same lists, where entries kept by the plan are separate from those refused
 * in the result. The action's name appears only in the JSON, while the dry-run flag affects only
 * the text.
 */
#include "console/ModActionText.h"

#include "core/Language.h"

namespace zelvar {

const char* ModActionName(EModAction action) {
  switch (action) {
    case EModAction::Disable: return "disable-mod";
    case EModAction::Enable: return "enable-mod";
    case EModAction::DisableAll: return "disable-all-mods";
    case EModAction::EnableAll: return "enable-all-mods";
    case EModAction::CarryOver: return "carry-over-mods";
  }
  return "";
}

// Line marks tell the groups apart: "=" for kept, "->" for a move's target, "!" for refused.
std::string ModActionText(const RModActionResult& result, bool dryRun) {
  std::string text;
  for (const RModRefusal& kept : result.Plan.Kept)
    text += Tr("  = оставлен: ", "  = kept: ") + kept.Path + " (" + kept.Reason + ")\n";
  // Kept entries alone do not count as work: two of them and no moves give two "=" lines, then
  // this sentence, with no totals or archive line.
  if (result.Plan.Moves.empty() && result.Refused.empty()) return text + Tr("Делать нечего.\n", "Nothing to do.\n");
  // The dry run changes only the wording; the numbers and paths come from Done and Refused either
  // way.
  text += Tr(dryRun ? "Будет перемещено: " : "Перемещено: ", dryRun ? "To be moved: " : "Moved: ") +
          std::to_string(result.Done.size()) + Tr(", оставлено на месте: ", ", left where they were: ") +
          std::to_string(result.Refused.size()) + "\n";
  for (const RManifestMove& move : result.Done) text += "  " + move.From + "\n    -> " + move.To + "\n";
  for (const RModRefusal& refused : result.Refused) text += "  ! " + refused.Path + " (" + refused.Reason + ")\n";
  // No archive path, no line about undoing.
  if (!result.ArchivePath.empty())
    text += Tr(dryRun ? "Бэкап будет: " : "Бэкап (отмена через --restore): ",
               dryRun ? "Backup to be written: " : "Backup (undo with --restore): ") +
            result.ArchivePath + "\n";
  return text;
}

// Kept and Refused share one shape, Path and Reason, but stay under separate keys.
nlohmann::json ModActionReport(const RModActionResult& result, EModAction action) {
  nlohmann::json moves = nlohmann::json::array();
  for (const RManifestMove& move : result.Done) moves.push_back({{"From", move.From}, {"To", move.To}});
  nlohmann::json refused = nlohmann::json::array();
  for (const RModRefusal& r : result.Refused) refused.push_back({{"Path", r.Path}, {"Reason", r.Reason}});
  nlohmann::json kept = nlohmann::json::array();
  for (const RModRefusal& k : result.Plan.Kept) kept.push_back({{"Path", k.Path}, {"Reason", k.Reason}});
  return {{"Action", ModActionName(action)}, {"Kept", std::move(kept)},
          {"Error", result.Plan.Error},      {"Moves", std::move(moves)},
          {"Refused", std::move(refused)},   {"Archive", result.ArchivePath},
          {"BackupOk", result.Backup.Ok},    {"BackupMessage", result.Backup.Message}};
}

}  // namespace zelvar
