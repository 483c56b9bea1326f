// What the user checked in the components tree, as the backup and delete operations take it.
#pragma once

#include "cleanup/BackupSetFromTree.h"
#include "cleanup/DeleteComponents.h"
#include "scanner/ScanTree.h"

namespace zelvar {

// A category whose node exists and is checked; a partly checked node does not count.
// The backup's set by the same rule is BackupSetFromChecked.
TDeleteSet DeleteSetOfCheckedNodes(const TScanTree& tree);

}  // namespace zelvar
