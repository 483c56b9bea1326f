#include "ui/CheckedComponents.h"

#include <optional>

namespace zelvar {
namespace {

bool IsChecked(const TScanTree& tree, std::int32_t type) {
  const int node = tree.NodeOf(type);
  return node >= 0 && tree.Nodes[node].State == TCheckState::Checked;
}

struct RCategory {
  std::int32_t Type;
  std::optional<BackupCategory> Backup;  // none: never archived as a category
  DeleteCategory Delete;
};

constexpr RCategory kCategories[] = {
    {ntModsFolder, BackupCategory::Mods, DeleteCategory::Mods},
    {ntResModsFolder, BackupCategory::ResMods, DeleteCategory::ResMods},
    {ntPathsXml, std::nullopt, DeleteCategory::PathsXml},
    {ntExternalMods, BackupCategory::ExternalMods, DeleteCategory::ExternalMods},
    {ntCache, BackupCategory::GameCache, DeleteCategory::GameCache},
    {ntUpdates, std::nullopt, DeleteCategory::Updates},
    {ntLogFiles, BackupCategory::GameLogs, DeleteCategory::GameLogs},
    {ntScreenshots, BackupCategory::Screenshots, DeleteCategory::Screenshots},
    {ntReplays, BackupCategory::Replays, DeleteCategory::Replays},
};

}  // namespace

TBackupSet BackupSetOfCheckedNodes(const TScanTree& tree) {
  TBackupSet set;
  for (const RCategory& c : kCategories)
    if (c.Backup && IsChecked(tree, c.Type)) set.Add(*c.Backup);
  return set;
}

TDeleteSet DeleteSetOfCheckedNodes(const TScanTree& tree) {
  TDeleteSet set;
  for (const RCategory& c : kCategories)
    if (IsChecked(tree, c.Type)) set.Add(c.Delete);
  return set;
}

bool AnythingSelected(const TScanTree& tree) {
  if (tree.Empty()) return false;
  const TCheckState s = tree.Nodes[0].State;
  return s == TCheckState::Checked || s == TCheckState::Partial;
}

}  // namespace zelvar
