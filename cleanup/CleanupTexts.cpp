/*
 * Words a cleanup for the user in the chosen language: the plan before it, then the failure of its
 * backup or the summary of what went. The functions only read the plan or result handed to them
 * and return a string, so showing it is left to the caller. Shared helpers keep the wording of
 * sizes and archive paths the same in plan and summary.
 */
#include "cleanup/CleanupTexts.h"

#include "core/Format.h"
#include "core/Texts.h"

namespace zelvar {

namespace {

std::string FilesAndSize(std::int64_t files, std::int64_t size, unsigned language) {
  return TextWith(sFilesAndSize, language, {std::to_string(files), FormatSize(size)});
}

std::string ArchiveLine(const std::string& path, unsigned language) { return TextWith(sArchiveLine, language, {path}); }

// What a backup that only archives left out on its own; a deletion names them as refused.
std::string LeftOutLines(const RCleanupResult& result, unsigned language) {
  std::string text;
  for (const RLeftOut& left : result.Backup.LeftOut)
    text += TextWith(sNotInArchive, language, {left.Path, left.Reason});
  return text;
}

}  // namespace

std::string PlanText(const RCleanupPlan& plan, bool dryRun, unsigned language) {
  std::string text = Text(dryRun ? sPlanDryRun : sPlan, language);
  for (const RCleanupPlanLine& line : plan.Lines) {
    text += "  " + line.Name + ": ";
    // For paths.xml, Files counts records, which the plan's total leaves out: 3 mod files and 5
    // records give a total of 3 files.
    text += line.Id == Category::PathsXml ? TextWith(sRecords, language, {std::to_string(line.Files)})
                                          : FilesAndSize(line.Files, line.Size, language);
    // Marked only when there is a backup; without one, the closing line covers the whole plan.
    if (plan.Backup && !line.BackedUp) text += Text(sNotBackedUpMark, language);
    text += "\n";
  }
  // Files and folders apart, as the summary counts what went.
  text += TextWith(sPlanTotal, language,
                   {TextWith(sFilesFoldersAndSize, language,
                             {std::to_string(plan.Files), std::to_string(plan.Folders), FormatSize(plan.Size)})});
  if (!plan.Backup)
    text += Text(sNoBackup, language);
  else if (!plan.Archive.Path.empty())
    text += ArchiveLine(plan.Archive.Path, language);
  return text;
}

std::string BackupFailedText(const RCleanupResult& result, bool deleting, unsigned language) {
  std::string text = Text(deleting ? sBackupFailedDeleting : sBackupFailed, language);
  if (!result.Backup.Message.empty()) text += "\n" + TextWith(sReason, language, {result.Backup.Message});
  // A backup that failed keeps no archive: the user must not take a file left behind for one.
  text += "\n" + Text(sNoArchiveKept, language);
  return text;
}

std::string SummaryText(const RCleanupResult& result, bool dryRun, unsigned language) {
  // With no deletion, the archive path decides: a failed backup never set it and gives an empty
  // text, while a backup that only archives, or a stop right after it, still names its archive.
  if (!result.Deleted)
    return result.ArchivePath.empty() ? std::string()
                                      : ArchiveLine(result.ArchivePath, language) + LeftOutLines(result, language);
  const RRemovalLog& log = result.Deletion.Log;
  std::string text = TextWith(
      dryRun ? sRemovedSummaryDryRun : sRemovedSummary, language,
      {TextWith(sFilesAndFolders, language, {std::to_string(log.RemovedFiles()), std::to_string(log.RemovedFolders)}),
       std::to_string(log.Failed.size()), std::to_string(log.Refused.size()), FormatSize(result.BytesFreed)});
  if (result.Deletion.Stopped) text = Text(sStoppedOnRequest, language) + text;
  if (!result.ArchivePath.empty()) text += ArchiveLine(result.ArchivePath, language);
  // paths.xml needs no record wording here, because a plan with a backup counts it as held and so
  // it never enters NotBackedUp.
  for (const RCleanupPlanLine& line : result.NotBackedUp)
    text += TextWith(dryRun ? sDeletedWithoutBackupDryRun : sDeletedWithoutBackup, language,
                     {line.Name, FilesAndSize(line.Files, line.Size, language)});
  // The summary above gives only the counts; these lines name each path, "!" for a failure and "-"
  // for a refusal.
  for (const RRemovalIssue& failed : log.Failed) text += "  ! " + failed.Path + " (" + failed.Reason + ")\n";
  for (const RRemovalIssue& refused : log.Refused) text += "  - " + refused.Path + " (" + refused.Reason + ")\n";
  return text;
}

}  // namespace zelvar
