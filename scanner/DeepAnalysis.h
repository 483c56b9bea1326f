// The comparison of the client's own folders with the update server's file lists: every
// file in res, win32 and win64 that the server does not list is external.
#pragma once

#include "integrity/WOTUpdate.h"
#include "scanner/FolderWalkers.h"
#include "scanner/OfficialFiles.h"
#include "scanner/ScanResult.h"

#include <string>

namespace zelvar {

// What the walks of external places exclude. Both empty unless the deep analysis ran.
struct RExclusions {
  SExtensions Extensions;
  TOfficialFiles Official;
};

// Log, image and replay files: never external mods once the server's lists are known.
SExtensions DeepAnalysisExtensions();

// Walks res (against the files of all four groups), win32 and win64 (against the client
// group's) into external. Leaves the exclusions in force for the extended list: the
// extensions, and the win64 entries not used up.
void RunDeepAnalysis(const std::string& clientPath, const RWOTUpdate& update, RList& external, RExclusions& exclusions);

}  // namespace zelvar
