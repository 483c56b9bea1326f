#include "cleanup/ModActionTexts.h"

#include "core/Language.h"

namespace zelvar {

std::string ModActionText(const RModActionResult& result, bool dryRun) {
  std::string text;
  for (const RModRefusal& kept : result.Plan.Kept)
    text += Tr("  = оставлен: ", "  = kept: ") + kept.Path + " (" + kept.Reason + ")\n";
  if (result.Plan.Moves.empty() && result.Refused.empty()) return text + Tr("Делать нечего.\n", "Nothing to do.\n");
  text += Tr(dryRun ? "Будет перемещено: " : "Перемещено: ", dryRun ? "To be moved: " : "Moved: ") +
          std::to_string(result.Done.size()) + Tr(", оставлено на месте: ", ", left where they were: ") +
          std::to_string(result.Refused.size()) + "\n";
  for (const RManifestMove& move : result.Done) text += "  " + move.From + "\n    -> " + move.To + "\n";
  for (const RModRefusal& refused : result.Refused) text += "  ! " + refused.Path + " (" + refused.Reason + ")\n";
  if (!result.ArchivePath.empty())
    text += Tr(dryRun ? "Бэкап будет: " : "Бэкап (отмена через --restore): ",
               dryRun ? "Backup to be written: " : "Backup (undo with --restore): ") +
            result.ArchivePath + "\n";
  return text;
}

std::string ModActionQuestion(const RModActionPlan& plan, const std::string& archive) {
  std::string text = Tr("Переместить файлов: ", "Files to move: ") + std::to_string(plan.Moves.size());
  if (!plan.Kept.empty())
    text += Tr(", оставить на месте: ", ", to keep where they are: ") + std::to_string(plan.Kept.size());
  text += Tr(".\nСначала их бэкап: ", ".\nFirst their backup: ") + archive +
          Tr("\nОтменить можно восстановлением из него. Продолжить?", "\nRestoring it undoes the action. Go on?");
  return text;
}

}  // namespace zelvar
