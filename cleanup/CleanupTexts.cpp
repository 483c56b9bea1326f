#include "cleanup/CleanupTexts.h"

#include "core/Format.h"
#include "core/Language.h"

namespace zelvar {

namespace {

std::string FilesAndSize(std::int64_t files, std::int64_t size) {
  return Tr("файлов: ", "") + std::to_string(files) + Tr(", ", " files, ") + FormatSize(size);
}

std::string ArchiveLine(const std::string& path) { return Tr("Архив: ", "Archive: ") + path + "\n"; }

// What a backup that only archives left out on its own; a deletion names them as refused.
std::string LeftOutLines(const RCleanupResult& result) {
  std::string text;
  for (const RLeftOut& left : result.Backup.LeftOut)
    text += "  - " + left.Path + Tr(" (не в архиве: ", " (not in the archive: ") + left.Reason + ")\n";
  return text;
}

}  // namespace

std::string PlanText(const RCleanupPlan& plan, bool dryRun) {
  std::string text = dryRun ? Tr("Будет удалено (пробный запуск):\n", "To be deleted (dry run):\n")
                            : Tr("Будет удалено:\n", "To be deleted:\n");
  for (const RCleanupPlanLine& line : plan.Lines) {
    text += "  " + line.Name + ": ";
    text += line.Id == Category::PathsXml ? Tr("записей: ", "") + std::to_string(line.Files) + Tr("", " records")
                                          : FilesAndSize(line.Files, line.Size);
    if (plan.Backup && !line.BackedUp) text += Tr(" (без бэкапа)", " (not backed up)");
    text += "\n";
  }
  text += Tr("Всего: ", "Total: ") + FilesAndSize(plan.Files, plan.Size) + "\n";
  if (!plan.Backup)
    text += Tr("Без бэкапа.\n", "No backup.\n");
  else if (!plan.Archive.Path.empty())
    text += ArchiveLine(plan.Archive.Path);
  return text;
}

std::string BackupFailedText(const RCleanupResult& result, bool deleting) {
  std::string text = deleting ? Tr("Не удалось создать бэкап, операция удаления отменена.",
                                   "Could not create the backup, the delete operation was canceled.")
                              : Tr("Не удалось создать бэкап, операция отменена.",
                                   "Could not create the backup, the operation was canceled.");
  if (!result.Backup.Message.empty()) text += std::string("\n") + Tr("Причина: ", "Reason: ") + result.Backup.Message;
  // A backup that failed keeps no archive: the user must not take a file left behind for one.
  text += std::string("\n") + Tr("Архив не сохранён; прежний файл с этим именем не тронут.",
                                 "No archive was kept; an earlier file of that name is as it was.");
  return text;
}

std::string SummaryText(const RCleanupResult& result, bool dryRun) {
  if (!result.Deleted)
    return result.ArchivePath.empty() ? std::string() : ArchiveLine(result.ArchivePath) + LeftOutLines(result);
  const RRemovalLog& log = result.Deletion.Log;
  std::string text = Tr(dryRun ? "Будет удалено: " : "Удалено: ", dryRun ? "To be removed: " : "Removed: ") +
                     std::to_string(log.Removed.size()) + Tr(", не удалось удалить: ", ", could not be removed: ") +
                     std::to_string(log.Failed.size()) + Tr(", отказано: ", ", refused: ") +
                     std::to_string(log.Refused.size()) + Tr(", освобождено: ", ", freed: ") +
                     FormatSize(result.BytesFreed) + "\n";
  if (result.Deletion.Stopped) text = Tr("Остановлено по запросу. ", "Stopped on request. ") + text;
  if (!result.ArchivePath.empty()) text += ArchiveLine(result.ArchivePath);
  for (const RCleanupPlanLine& line : result.NotBackedUp)
    text += Tr(dryRun ? "Будет удалено без бэкапа: " : "Удалено без бэкапа: ",
               dryRun ? "To be deleted without a backup: " : "Deleted without a backup: ") +
            line.Name + ", " + FilesAndSize(line.Files, line.Size) + "\n";
  for (const RRemovalIssue& failed : log.Failed) text += "  ! " + failed.Path + " (" + failed.Reason + ")\n";
  for (const RRemovalIssue& refused : log.Refused) text += "  - " + refused.Path + " (" + refused.Reason + ")\n";
  return text;
}

}  // namespace zelvar
