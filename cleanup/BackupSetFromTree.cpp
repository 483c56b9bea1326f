#include "cleanup/BackupSetFromTree.h"

namespace zelvar {

TBackupSet BackupSetFromChecked(const TScanTree& tree) {
  // The nodes are read directly: the tree is plain data, and cleanup does not link the scanner.
  TBackupSet set;
  for (const TScanTreeNode& node : tree.Nodes) {
    if (node.State != TCheckState::Checked) continue;
    if (const RCategory* c = CategoryOfNode(node.Type); c != nullptr && c->Backup != nullptr) set.Add(c->Id);
  }
  return set;
}

}  // namespace zelvar
