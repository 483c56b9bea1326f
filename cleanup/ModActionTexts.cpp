/*
 * Builds the report of a mods action and the question asked before it, each from phrases looked up
 * by language; the report reads a finished result, the question just a plan and an archive name.
 */
#include "cleanup/ModActionTexts.h"

#include "core/Texts.h"

namespace zelvar {

std::string ModActionText(const RModActionResult& result, bool dryRun, unsigned language) {
  std::string text;
  for (const RModRefusal& kept : result.Plan.Kept) text += TextWith(sKeptLine, language, {kept.Path, kept.Reason});
  // A plan whose moves were all refused still gets its summary and list; the short answer is for
  // when nothing was planned or refused.
  if (result.Plan.Moves.empty() && result.Refused.empty()) return text + Text(sNothingToDo, language);
  text += TextWith(dryRun ? sMovedSummaryDryRun : sMovedSummary, language,
                   {std::to_string(result.Done.size()), std::to_string(result.Refused.size())});
  for (const RManifestMove& move : result.Done) text += "  " + move.From + "\n    -> " + move.To + "\n";
  for (const RModRefusal& refused : result.Refused) text += "  ! " + refused.Path + " (" + refused.Reason + ")\n";
  // The path stays empty when the run ended before its backup succeeded.
  if (!result.ArchivePath.empty())
    text += TextWith(dryRun ? sModsBackupLineDryRun : sModsBackupLine, language, {result.ArchivePath});
  return text;
}

std::string ModActionQuestion(const RModActionPlan& plan, const std::string& archive, unsigned language) {
  std::string text = TextWith(sFilesToMove, language, {std::to_string(plan.Moves.size())});
  if (!plan.Kept.empty()) text += TextWith(sFilesToKeep, language, {std::to_string(plan.Kept.size())});
  text += TextWith(sMoveBackupFirst, language, {archive});
  return text;
}

}  // namespace zelvar
