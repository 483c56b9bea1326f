#include "frontend/RestorePlanLines.h"

#include "client/Preferences.h"
#include "core/FolderPath.h"
#include "core/Format.h"
#include "core/Language.h"
#include "platform/Paths.h"

namespace zelvar {
namespace {

// So many conflicts are named in the question; the list shows them all.
constexpr std::size_t kNamedConflicts = 10;

enum EPlace : std::size_t { kClientFolder, kGameCache, kOtherPlaces };

std::string FolderOrNothing(const std::string& folder) {
  return folder.empty() ? std::string() : IncludeTrailingSeparator(folder);
}

}  // namespace

TRestorePlanLines::TRestorePlanLines(const RWOTInfo& client) {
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
  std::vector<RRestoreGroup> groups(3);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    groups[g].Caption = Caption(g);
    groups[g].Hint = places_[g].Folder;
  }
  return groups;
}

std::string TRestorePlanLines::Caption(std::size_t group) const {
  static constexpr const char* kNames[3][2] = {
      {"Папка клиента", "Client folder"}, {"Кэш игры", "Game cache"}, {"Другие места", "Other places"}};
  const RPlace& place = places_[group];
  return std::string(Tr(kNames[group][0], kNames[group][1])) + " (" + std::to_string(place.Files) +
         Tr(" файл(ов), ", " file(s), ") + FormatSize(place.Bytes) + ")";
}

void TRestorePlanLines::Add(const RRestoreItem& item, std::vector<RRestoreGroup>& groups) {
  if (item.Action == ERestoreAction::Identical) return;
  const std::string& path = item.Path.empty() ? item.Entry : item.Path;
  std::size_t group = kOtherPlaces;
  std::size_t below = path.size();  // the length of the part below the group's folder
  // Compared as the system compares paths (on Windows without regard to letter case).
  const std::string comparable = item.Path.empty() ? std::string() : ComparablePathForm(path);
  for (std::size_t g : {kClientFolder, kGameCache})
    if (const std::string& folder = places_[g].Comparable;
        !comparable.empty() && !folder.empty() && comparable.starts_with(folder) && comparable.size() > folder.size()) {
      group = g;
      below = comparable.size() - folder.size();
      break;
    }
  RRestoreLine line;
  line.Text = path.substr(path.size() - below);
  line.Hint = path;
  line.Size = FormatSize(static_cast<std::int64_t>(item.Size));
  switch (item.Action) {
    case ERestoreAction::Conflict:
      line.Text += Tr("  — другое содержимое, будет оставлен", "  — other content here, kept");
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
  return Tr("Архив: ", "Archive: ") + archive + "\n" + Tr("Вернётся: ", "Comes back: ") + std::to_string(coming_) +
         Tr(", конфликтов: ", ", conflicts: ") + std::to_string(conflicts_) +
         Tr(", не может быть восстановлено: ", ", cannot be restored: ") + std::to_string(refused_);
}

std::string RestoreConflictQuestion(const std::vector<std::string>& conflicts) {
  std::string question = Tr("Эти файлы уже есть, и их содержимое отличается от бэкапа:\n",
                            "These files are here already, with other content than in the backup:\n");
  for (std::size_t i = 0; i < conflicts.size() && i < kNamedConflicts; ++i) question += "  " + conflicts[i] + "\n";
  if (conflicts.size() > kNamedConflicts)
    question += Tr("  … и ещё ", "  … and ") + std::to_string(conflicts.size() - kNamedConflicts) + Tr("\n", " more\n");
  question += Tr("\nЗаменить их файлами из бэкапа?", "\nReplace them with the files of the backup?");
  return question;
}

}  // namespace zelvar
