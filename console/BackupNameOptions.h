// Where the options put the archive.
#pragma once

#include <string>

namespace zelvar {

// current with the folder of --backup-path and the name of --backup-file-name (either may
// be empty): an absolute name (by this system's rules: "C:\...", a share or "\\?\..." on
// Windows) is the archive itself, a relative one goes into the backup folder (on Windows
// "\x.zip" onto that folder's drive, "C:x.zip" onto drive C).
std::string ArchiveNameFromOptions(const std::string& current, const std::string& folder, const std::string& name);

}  // namespace zelvar
