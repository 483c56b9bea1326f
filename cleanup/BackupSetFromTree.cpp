#include "cleanup/BackupSetFromTree.h"

namespace zelvar {

TBackupSet BackupSetFromChecked(const TScanTree& tree) {
  static constexpr struct {
    std::int32_t NodeType;
    BackupCategory Category;
  } kNodes[] = {
      {ntModsFolder, BackupCategory::Mods},         {ntResModsFolder, BackupCategory::ResMods},
      {ntExternalMods, BackupCategory::ExternalMods}, {ntCache, BackupCategory::GameCache},
      {ntLogFiles, BackupCategory::GameLogs},       {ntScreenshots, BackupCategory::Screenshots},
      {ntReplays, BackupCategory::Replays},
  };
  // The nodes are read directly: the tree is plain data, and cleanup does not link the scanner.
  TBackupSet set;
  for (const TScanTreeNode& node : tree.Nodes) {
    if (node.State != TCheckState::Checked) continue;
    for (const auto& n : kNodes)
      if (node.Type == n.NodeType) set.Add(n.Category);
  }
  return set;
}

}  // namespace zelvar
