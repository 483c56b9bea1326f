// Which categories of a scan go into the backup archive.
#pragma once

#include "cleanup/DeleteComponents.h"
#include "settings/Globals.h"

namespace zelvar {

// A category is archivable when it has a backup option; paths.xml is always among the
// main files and update downloads are never backed up.
using BackupCategory = Category;
using TBackupSet = TCategorySet;

// The option rule: mods and res_mods by the one internal-mods option, each other
// category by its own backup option.
TBackupSet BackupSetFromOptions(const RSettingsGlobals& settings);
// The console run's rule before a deletion: the option rule, narrowed to the categories
// that are to be deleted.
TBackupSet BackupSetForDeletion(const RSettingsGlobals& settings, const TDeleteSet& deleted);

}  // namespace zelvar
