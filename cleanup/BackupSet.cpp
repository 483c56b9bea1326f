#include "cleanup/BackupSet.h"

namespace zelvar {

TBackupSet BackupSetFromOptions(const RSettingsGlobals& settings) {
  TBackupSet set;
  if (settings.BackupInternalMods) set.Add(BackupCategory::Mods).Add(BackupCategory::ResMods);
  if (settings.BackupExternalMods) set.Add(BackupCategory::ExternalMods);
  if (settings.BackupGameCache) set.Add(BackupCategory::GameCache);
  if (settings.BackupGameLogs) set.Add(BackupCategory::GameLogs);
  if (settings.BackupScreenshots) set.Add(BackupCategory::Screenshots);
  if (settings.BackupReplays) set.Add(BackupCategory::Replays);
  return set;
}

}  // namespace zelvar
