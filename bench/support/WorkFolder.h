// A benchmark's work folder. The bench empties it between rounds and removes it at the end,
// so it only ever does that to a folder it made itself and marked: a folder named on the
// command line that holds anything else is refused, and a mistyped path loses nothing.
#pragma once

#include <filesystem>

namespace zelvar::bench {

// Makes the folder (or takes an empty one) and marks it, or empties a marked one for the
// next round. Throws std::runtime_error for a folder with other contents or no folder.
void ClaimWorkFolder(const std::filesystem::path& folder);
// ClaimWorkFolder for a program's first claim: a refusal is told on stderr as program's, and
// false comes back.
bool ClaimWorkFolderFor(const char* program, const std::filesystem::path& folder);
// Removes a marked folder whole; anything else stays.
void RemoveWorkFolder(const std::filesystem::path& folder);

}  // namespace zelvar::bench
