#include "cleanup/RestoreTexts.h"

#include "core/Texts.h"

namespace zelvar {

std::string RestoreDiskFullText(const RRestoreResult& result) {
  return TextWith(sRestoreDiskFull, {std::to_string(result.DiskFullEntries)});
}

std::string RestoreSummaryText(const RRestoreResult& result, bool dryRun, std::size_t named) {
  std::string text;
  if (result.DiskFull()) text += RestoreDiskFullText(result) + "\n";
  text += TextWith(dryRun ? sRestoredSummaryDryRun : sRestoredSummary,
                   {std::to_string(result.Restored.size()), std::to_string(result.Conflicts.size()),
                    std::to_string(result.Skipped.size())});
  if (!result.Undone.empty())
    text += TextWith(dryRun ? sUndoneMovesDryRun : sUndoneMoves, {std::to_string(result.Undone.size())});
  if (result.Stopped) text += Text(sStoppedOnRequestLine);
  std::size_t lines = 0;
  for (const std::string& path : result.Conflicts)
    if (lines++ < named) text += TextWith(sConflictKeptLine, {path});
  for (const RRestoreSkip& skip : result.Skipped)
    if (lines++ < named) text += "  ! " + skip.Path + " (" + skip.Reason + ")\n";
  if (lines > named) text += TextWith(sAndMoreLine, {std::to_string(lines - named)});
  return text;
}

}  // namespace zelvar
