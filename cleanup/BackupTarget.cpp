/*
 * Judges the wanted archive first and fills the backup's control only when no refusal came back.
 */
#include "cleanup/BackupTarget.h"

namespace zelvar {

RArchiveTarget AimBackup(const std::string& wanted, bool named, bool overwriteConfirmed, const RWOTInfo& client,
                         RBackupControl& control) {
  RArchiveTarget target = ChooseArchiveTarget(wanted, named, overwriteConfirmed, client);
  if (!target.Refusal.empty()) return target;
  control.Archive = target.Path;
  control.ReplaceExisting = named && overwriteConfirmed;
  control.NextName = nullptr;
  // Holds its own copy of wanted, since the callback outlives this call and searches from that
  // name again.
  if (!named) control.NextName = [wanted](const std::string&) { return NextFreeArchiveName(wanted); };
  return target;
}

}  // namespace zelvar
