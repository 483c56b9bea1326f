#include "cleanup/CleanupTexts.h"

#include "core/Format.h"
#include "core/Texts.h"

namespace zelvar {

namespace {

std::string FilesAndSize(std::int64_t files, std::int64_t size) {
  return TextWith(sFilesAndSize, {std::to_string(files), FormatSize(size)});
}

std::string ArchiveLine(const std::string& path) { return TextWith(sArchiveLine, {path}); }

// What a backup that only archives left out on its own; a deletion names them as refused.
std::string LeftOutLines(const RCleanupResult& result) {
  std::string text;
  for (const RLeftOut& left : result.Backup.LeftOut) text += TextWith(sNotInArchive, {left.Path, left.Reason});
  return text;
}

}  // namespace

std::string PlanText(const RCleanupPlan& plan, bool dryRun) {
  std::string text = Text(dryRun ? sPlanDryRun : sPlan);
  for (const RCleanupPlanLine& line : plan.Lines) {
    text += "  " + line.Name + ": ";
    text += line.Id == Category::PathsXml ? TextWith(sRecords, {std::to_string(line.Files)})
                                          : FilesAndSize(line.Files, line.Size);
    if (plan.Backup && !line.BackedUp) text += Text(sNotBackedUpMark);
    text += "\n";
  }
  // Files and folders apart, as the summary counts what went.
  text += TextWith(sPlanTotal, {TextWith(sFilesFoldersAndSize, {std::to_string(plan.Files),
                                                                std::to_string(plan.Folders), FormatSize(plan.Size)})});
  if (!plan.Backup)
    text += Text(sNoBackup);
  else if (!plan.Archive.Path.empty())
    text += ArchiveLine(plan.Archive.Path);
  return text;
}

std::string BackupFailedText(const RCleanupResult& result, bool deleting) {
  std::string text = Text(deleting ? sBackupFailedDeleting : sBackupFailed);
  if (!result.Backup.Message.empty()) text += "\n" + TextWith(sReason, {result.Backup.Message});
  // A backup that failed keeps no archive: the user must not take a file left behind for one.
  text += "\n" + Text(sNoArchiveKept);
  return text;
}

std::string SummaryText(const RCleanupResult& result, bool dryRun) {
  if (!result.Deleted)
    return result.ArchivePath.empty() ? std::string() : ArchiveLine(result.ArchivePath) + LeftOutLines(result);
  const RRemovalLog& log = result.Deletion.Log;
  std::string text =
      TextWith(dryRun ? sRemovedSummaryDryRun : sRemovedSummary,
               {TextWith(sFilesAndFolders, {std::to_string(log.RemovedFiles()), std::to_string(log.RemovedFolders)}),
                std::to_string(log.Failed.size()), std::to_string(log.Refused.size()), FormatSize(result.BytesFreed)});
  if (result.Deletion.Stopped) text = Text(sStoppedOnRequest) + text;
  if (!result.ArchivePath.empty()) text += ArchiveLine(result.ArchivePath);
  for (const RCleanupPlanLine& line : result.NotBackedUp)
    text += TextWith(dryRun ? sDeletedWithoutBackupDryRun : sDeletedWithoutBackup,
                     {line.Name, FilesAndSize(line.Files, line.Size)});
  for (const RRemovalIssue& failed : log.Failed) text += "  ! " + failed.Path + " (" + failed.Reason + ")\n";
  for (const RRemovalIssue& refused : log.Refused) text += "  - " + refused.Path + " (" + refused.Reason + ")\n";
  return text;
}

}  // namespace zelvar
