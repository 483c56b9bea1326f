#include "cleanup/RestoreTexts.h"

#include "core/Language.h"

namespace zelvar {

std::string RestoreDiskFullText(const RRestoreResult& result) {
  return Tr("Диск заполнен: не восстановлено записей бэкапа: ",
            "The disk is full: entries of the backup not restored: ") +
         std::to_string(result.DiskFullEntries);
}

std::string RestoreSummaryText(const RRestoreResult& result, bool dryRun, std::size_t named) {
  std::string text;
  if (result.DiskFull()) text += RestoreDiskFullText(result) + "\n";
  text += Tr(dryRun ? "Будет восстановлено: " : "Восстановлено: ", dryRun ? "To be restored: " : "Restored: ") +
          std::to_string(result.Restored.size()) + Tr(", конфликтов: ", ", conflicts: ") +
          std::to_string(result.Conflicts.size()) + Tr(", пропущено: ", ", skipped: ") +
          std::to_string(result.Skipped.size()) + "\n";
  if (!result.Undone.empty())
    text += Tr(dryRun ? "Будет убрано перемещённых действием с модами: " : "Убрано перемещённых действием с модами: ",
               dryRun ? "Moved by the mods action, to be taken away: " : "Moved by the mods action, taken away: ") +
            std::to_string(result.Undone.size()) + "\n";
  if (result.Stopped) text += Tr("Остановлено по запросу.\n", "Stopped on request.\n");
  std::size_t lines = 0;
  for (const std::string& path : result.Conflicts)
    if (lines++ < named) text += "  ≠ " + path + Tr(" (другое содержимое, оставлен)", " (other content, kept)") + "\n";
  for (const RRestoreSkip& skip : result.Skipped)
    if (lines++ < named) text += "  ! " + skip.Path + " (" + skip.Reason + ")\n";
  if (lines > named) text += Tr("  … и ещё ", "  … and ") + std::to_string(lines - named) + Tr("\n", " more\n");
  return text;
}

}  // namespace zelvar
