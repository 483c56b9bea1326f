// A folder tree added to the backup: every file below the folder at any depth, hidden and
// read-only ones included. A subfolder whose name begins with "." (the Linux form of a
// hidden folder: .git, .svn, .cache) is entered only with withDotFolders: a folder that is
// about to be deleted must go in whole. Links are stored as links and never entered.
#pragma once

#include <string>

#include "cleanup/BackupItems.h"

namespace zelvar {

// Adds each file as prefix + its path relative to folder (which ends with '/'). A folder
// that does not exist adds nothing; one that cannot be read gives its error text.
std::string AddFolderTree(const std::string& folder, const std::string& prefix, TBackupItemList& items,
                          bool withDotFolders = false);

}  // namespace zelvar
