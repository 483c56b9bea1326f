/*
 * Turns the settings' backup options into a category set, and for a deletion keeps just the
 * categories that are also being deleted.
 */
#include "cleanup/BackupSet.h"

namespace zelvar {

TBackupSet BackupSetFromOptions(const RSettingsGlobals& settings) {
  TBackupSet set;
  for (const RCategory& c : kCategories)
    if (c.Backup != nullptr && settings.*c.Backup) set.Add(c.Id);
  return set;
}

TBackupSet BackupSetForDeletion(const RSettingsGlobals& settings, const TDeleteSet& deleted) {
  return BackupSetFromOptions(settings) & deleted;
}

}  // namespace zelvar
