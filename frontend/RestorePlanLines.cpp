/*
 * Sorts judged entries into three places, turning each into a display line and keeping the counts
 * behind the captions and the note. The constructor prepares the two known folders for comparison,
 * EmptyGroups makes the groups, and Add must then be given those same groups, since it addresses
 * them by place number. Counts live here and lines in the caller's groups, so one object serves
 * one plan.
 */
#include "frontend/RestorePlanLines.h"

#include "client/Preferences.h"
#include "core/FolderPath.h"
#include "core/Format.h"
#include "core/Texts.h"
#include "platform/Paths.h"

namespace zelvar {
namespace {

// So many conflicts are named in the question; the list shows them all.
constexpr std::size_t kNamedConflicts = 10;

// These numbers index places_, the captions' names and the window's groups alike, so their order
// must match in all of them.
enum EPlace : std::size_t { kClientFolder, kGameCache, kOtherPlaces };

// An unknown folder stays empty, and Add then matches no path against it.
std::string FolderOrNothing(const std::string& folder) {
  return folder.empty() ? std::string() : IncludeTrailingSeparator(folder);
}

}  // namespace

TRestorePlanLines::TRestorePlanLines(const RWOTInfo& client, unsigned language) : language_(language) {
  places_[kClientFolder].Folder = FolderOrNothing(client.ClientPath);
  places_[kGameCache].Folder =
      FolderOrNothing(GameCacheFolderOf(client.PreferencesXML, client.IsLesta, client.WinePrefix));
  // The system's form may drop the trailing separator: put back, so that a folder's
  // neighbour of a longer name is not taken for its content.
  for (RPlace& place : places_)
    if (!place.Folder.empty()) {
      place.Comparable = ComparablePathForm(place.Folder);
      if (!place.Comparable.ends_with('/')) place.Comparable += '/';
    }
}

std::vector<RRestoreGroup> TRestorePlanLines::EmptyGroups() const {
  // Other places has no folder, so its hint stays empty.
  std::vector<RRestoreGroup> groups(3);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    groups[g].Caption = Caption(g);
    groups[g].Hint = places_[g].Folder;
  }
  return groups;
}

std::string TRestorePlanLines::Caption(std::size_t group) const {
  static constexpr TextId kNames[3] = {sClientFolderGroup, sGameCacheGroup, sOtherPlacesGroup};
  const RPlace& place = places_[group];
  const TextId name = group < std::size(kNames) ? kNames[group] : sOtherPlacesGroup;
  return TextWith(sGroupCount, language_,
                  {Text(name, language_), std::to_string(place.Files), FormatSize(place.Bytes)});
}

void TRestorePlanLines::Add(const RRestoreItem& item, std::vector<RRestoreGroup>& groups) {
  if (item.Action == ERestoreAction::Identical) return;
  // An entry without a path here is shown by its name in the archive and falls under other places.
  const std::string& path = item.Path.empty() ? item.Entry : item.Path;
  std::size_t group = kOtherPlaces;
  std::size_t below = path.size();  // the length of the part below the group's folder
  // Compared as the system compares paths (on Windows without regard to letter case).
  const std::string comparable = item.Path.empty() ? std::string() : ComparablePathForm(path);
  // The client folder is tried first, so a game cache lying inside it would be listed there. The
  // path must be longer than the folder, or the line would have no text.
  for (std::size_t g : {kClientFolder, kGameCache})
    if (const std::string& folder = places_[g].Comparable;
        !comparable.empty() && !folder.empty() && comparable.starts_with(folder) && comparable.size() > folder.size()) {
      group = g;
      below = comparable.size() - folder.size();
      break;
    }
  RRestoreLine line;
  // The tail is cut from the path itself, not from its comparable form, so it is shown as written.
  // With folder "/games/wot/" (11 characters) and path "/games/wot/mods/a.zip" (21), below is 10
  // and the line reads "mods/a.zip".
  line.Text = path.substr(path.size() - below);
  line.Hint = path;
  line.Size = FormatSize(static_cast<std::int64_t>(item.Size));
  switch (item.Action) {
    // Conflicts and refused entries get a line but do not count in the caption's files and size,
    // which cover only what comes back without a question.
    case ERestoreAction::Conflict:
      line.Text += Text(sConflictHere, language_);
      line.Kind = ERestoreLineKind::Conflict;
      ++conflicts_;
      break;
    case ERestoreAction::Refused:
      line.Text += "  — " + item.Reason;
      line.Kind = ERestoreLineKind::Refused;
      ++refused_;
      break;
    default:
      ++coming_;
      ++places_[group].Files;
      places_[group].Bytes += static_cast<std::int64_t>(item.Size);
      break;
  }
  groups[group].Lines.push_back(std::move(line));
  groups[group].Caption = Caption(group);
}

std::string TRestorePlanLines::Note(const std::string& archive) const {
  return TextWith(sRestoreNote, language_,
                  {archive, std::to_string(coming_), std::to_string(conflicts_), std::to_string(refused_)});
}

std::string RestoreConflictQuestion(const std::vector<std::string>& conflicts, unsigned language) {
  std::string question = Text(sConflictQuestion, language);
  for (std::size_t i = 0; i < conflicts.size() && i < kNamedConflicts; ++i) question += "  " + conflicts[i] + "\n";
  // With 12 conflicts, ten are named and this line stands for the other 2.
  if (conflicts.size() > kNamedConflicts)
    question += TextWith(sAndMoreLine, language, {std::to_string(conflicts.size() - kNamedConflicts)});
  question += Text(sReplaceConflicts, language);
  return question;
}

}  // namespace zelvar
