// The comparison of the client's own folders with the update server's file lists: every
// file in res, win32 and win64 that the server does not list is external, once the lists
// have proved they are the client's.
#pragma once

#include "integrity/WOTUpdate.h"
#include "scanner/FolderWalkers.h"
#include "scanner/OfficialFiles.h"
#include "scanner/ScanResult.h"

#include <cstdint>
#include <string>

namespace zelvar {

// What the walks of external places exclude. Both empty unless the deep analysis ran.
struct RExclusions {
  SExtensions Extensions;
  TOfficialFiles Official;
};

// Log, image and replay files: never external mods once the server's lists are known.
SExtensions DeepAnalysisExtensions();

// Of every 100 game files found in the walked folders, the lists must name this many.
inline constexpr std::int64_t kMinNamedGameFilesPercent = 95;

// Whether the lists proved to be the client's: the game files found in the walked folders
// are the files the lists name and the files of the game's kinds (IsGameFileKind) they
// leave out.
struct RDeepAnalysisVerdict {
  bool Proven = true;
  std::string Reason;  // why not
  std::int64_t Named = 0;
  std::int64_t LeftOut = 0;
};

// Walks res (against the files of all four groups), win32 and win64 (against the client
// group's); a folder the lists name nothing in is only counted. A file the lists leave out is external unless it is of
// a kind the game ships there that the lists name no file of in its folder. When the lists leave out more than the
// share allowed, they are no client's lists: nothing is added and the exclusions stay empty. Otherwise the exclusions
// stay in force for the extended list: the extensions, and the win64 entries not used up.
// Its walks end at stop (the verdict then means nothing).
RDeepAnalysisVerdict RunDeepAnalysis(const std::string& clientPath, const RWOTUpdate& update, RList& external,
                                     RExclusions& exclusions, TWalkStop stop = nullptr);

}  // namespace zelvar
