// The checked rule of the window's delete command: a category goes into the backup when
// its tree node exists and is checked (a partly checked node does not count).
#pragma once

#include "cleanup/BackupSet.h"
#include "scanner/ScanTree.h"

namespace zelvar {

TBackupSet BackupSetFromChecked(const TScanTree& tree);

}  // namespace zelvar
