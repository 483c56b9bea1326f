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

TBackupSet BackupSetForDeletion(const RSettingsGlobals& settings, const TDeleteSet& deleted) {
  static constexpr struct {
    BackupCategory Backup;
    DeleteCategory Delete;
  } kPairs[] = {
      {BackupCategory::Mods, DeleteCategory::Mods},
      {BackupCategory::ResMods, DeleteCategory::ResMods},
      {BackupCategory::ExternalMods, DeleteCategory::ExternalMods},
      {BackupCategory::GameCache, DeleteCategory::GameCache},
      {BackupCategory::GameLogs, DeleteCategory::GameLogs},
      {BackupCategory::Screenshots, DeleteCategory::Screenshots},
      {BackupCategory::Replays, DeleteCategory::Replays},
  };
  const TBackupSet options = BackupSetFromOptions(settings);
  TBackupSet set;
  for (const auto& p : kPairs)
    if (options.Has(p.Backup) && deleted.Has(p.Delete)) set.Add(p.Backup);
  return set;
}

}  // namespace zelvar
