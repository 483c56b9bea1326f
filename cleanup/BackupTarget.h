// The archive a backup is asked to write, judged and handed to the backup's control in one
// place for the cleanup and the mods actions.
#pragma once

#include <string>

#include "cleanup/ArchiveTarget.h"
#include "cleanup/BackupArchive.h"
#include "client/WOTInfo.h"

namespace zelvar {

// Judges wanted as ChooseArchiveTarget does and, when it may be written, aims control at
// it: a name the user chose replaces a file only as confirmed, a fresh name never replaces
// one that appeared meanwhile, and a default name that another run took meanwhile gives way
// to the next free number. A refused target leaves control as it was.
RArchiveTarget AimBackup(const std::string& wanted, bool named, bool overwriteConfirmed, const RWOTInfo& client,
                         RBackupControl& control);

}  // namespace zelvar
