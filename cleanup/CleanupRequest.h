// The cleanup request as the window and the console both build it: what the settings
// choose (the backup, its level, the kept cache files, statistics) and the server's repair
// text, around what is deleted, what is archived and the archive wanted.
#pragma once

#include "cleanup/CleanupOperation.h"
#include "settings/BackupName.h"
#include "settings/Globals.h"

namespace zelvar {

// folders and files: what goes besides the categories (RCleanupRequest::Folders, Files).
RCleanupRequest CleanupRequestFrom(const RSettingsGlobals& settings, const RWOTInfo& client, const RWOTUpdate& server,
                                   const TCategorySet& deleted, const TCategorySet& archived,
                                   const RWantedBackup& archive, std::vector<std::string> folders = {},
                                   std::vector<std::string> files = {});

}  // namespace zelvar
