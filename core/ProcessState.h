// Process-wide facts fixed at start-up.
#pragma once

#include <string>

namespace zelvar {

// Full path of 7-Zip's library that the backup builder loads.
inline std::string SevenZipDllPath;
// True only when this run made its own copy of the library (removed at shutdown).
inline bool SevenZipDllExtracted = false;
// Local time of the start, "dd.mm.yyyy-hhnnss".
inline std::string StartStamp;

}  // namespace zelvar
