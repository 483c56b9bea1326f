/*
 * Builds the restore messages by appending translated pieces to one string, from the counts and
 * lists of the restore result.
 */
#include "cleanup/RestoreTexts.h"

#include "core/Texts.h"

namespace zelvar {

std::string RestoreDiskFullText(const RRestoreResult& result, unsigned language) {
  return TextWith(sRestoreDiskFull, language, {std::to_string(result.DiskFullEntries)});
}

std::string RestoreSummaryText(const RRestoreResult& result, bool dryRun, unsigned language, std::size_t named) {
  std::string text;
  if (result.DiskFull()) text += RestoreDiskFullText(result, language) + "\n";
  text += TextWith(dryRun ? sRestoredSummaryDryRun : sRestoredSummary, language,
                   {std::to_string(result.Restored.size()), std::to_string(result.Conflicts.size()),
                    std::to_string(result.Skipped.size())});
  if (!result.Undone.empty())
    text += TextWith(dryRun ? sUndoneMovesDryRun : sUndoneMoves, language, {std::to_string(result.Undone.size())});
  if (result.Stopped) text += Text(sStoppedOnRequestLine, language);
  // Counts the entries that are not printed too, over both lists. With named at 3, two conflicts
  // and four skipped entries, both conflicts and one skipped entry are printed, lines ends at 6,
  // and the last line tells of 3 more.
  std::size_t lines = 0;
  for (const std::string& path : result.Conflicts)
    if (lines++ < named) text += TextWith(sConflictKeptLine, language, {path});
  for (const RRestoreSkip& skip : result.Skipped)
    if (lines++ < named) text += "  ! " + skip.Path + " (" + skip.Reason + ")\n";
  if (lines > named) text += TextWith(sAndMoreLine, language, {std::to_string(lines - named)});
  return text;
}

}  // namespace zelvar
