// Where a file goes inside the backup archive. Archive paths separate their components
// with '/'; the client's own files live under "WorldOfTanks/".
#pragma once

#include "core/FolderPath.h"

#include <string>

#include "client/PathText.h"

namespace zelvar {

inline constexpr const char* kClientArchiveFolder = "WorldOfTanks/";
inline constexpr const char* kCacheArchiveFolder = "Wargaming.net/WorldOfTanks/";

// An external mod file: under "WorldOfTanks/" when it lies inside clientPath (exact,
// case-sensitive prefix), otherwise under "Disk <letter>/" followed by its path after the
// drive. windowsForm is the file's Windows path ("D:\Mods\a.swf") as the client's Wine
// prefix sees it; a file that no drive of the prefix reaches (windowsForm empty) is
// stored as Wine's default drive Z, the root of the file system, would show it.
std::string ExternalArchivePath(const std::string& file, const std::string& clientPath, const std::string& windowsForm);

// The file's path relative to root (which ends with '/'), or empty when it does not lie
// below root.
std::string PathBelow(const std::string& file, const std::string& root);

}  // namespace zelvar
