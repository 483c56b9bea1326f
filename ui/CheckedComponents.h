// What the user checked in the components tree, as the backup and delete operations take it.
#pragma once

#include "cleanup/BackupSet.h"
#include "cleanup/DeleteComponents.h"
#include "scanner/ScanTree.h"

namespace zelvar {

// A category whose node exists and is checked; a partly checked node does not count.
TBackupSet BackupSetOfCheckedNodes(const TScanTree& tree);
TDeleteSet DeleteSetOfCheckedNodes(const TScanTree& tree);

// The tree's first node is checked or partly checked: something is selected.
bool AnythingSelected(const TScanTree& tree);

}  // namespace zelvar
