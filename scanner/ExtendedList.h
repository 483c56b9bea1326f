// The extended list: places inside the client folder where mods and tools leave files of
// their own, from a local copy or the published one.
#pragma once

#include "net/Http.h"
#include "scanner/DeepAnalysis.h"
#include "scanner/ProtectedFolders.h"
#include "scanner/ScanResult.h"
#include "scanner/WalkedFolders.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelvar {

// A parsed document; nullopt when there is none or it did not parse.
using TExtendedListDocument = std::optional<nlohmann::json>;

struct RExtendedListSource {
  // Where the local copy may be, in order: the first file that exists is the local copy.
  std::vector<std::string> LocalFiles;
  // The published copy's address; empty: nothing is downloaded.
  std::string URL;
  std::function<RIStringResult(const RIRequest&)> Request;
};

// Beside the executable for a portable copy; otherwise the user's configuration folder,
// then the installed data folder. The address is the build's.
RExtendedListSource DefaultExtendedListSource();

TExtendedListDocument LoadLocalExtendedList(const std::vector<std::string>& localFiles);
// A stop ends the download (nothing then).
TExtendedListDocument DownloadExtendedList(const RExtendedListSource& source, TWalkStop stop = nullptr);
TExtendedListDocument ParseExtendedList(const std::string& text);
// The document has "system.version" "1.0" (letter case aside).
bool IsUsableExtendedList(const TExtendedListDocument& document);

// The valid local copy, otherwise whatever the download gives.
TExtendedListDocument ChooseExtendedList(const RExtendedListSource& source, TWalkStop stop = nullptr);

// Adds the files of the listed folders (at any depth) and files (a "*" entry is a pattern
// for one folder) to external, with the exclusions the deep analysis left. Entries that
// would leave the client folder (absolute, "..", through a link) are skipped, and so are
// folders already walked whole (in walked, or named twice by the list).
void ApplyExtendedList(const nlohmann::json& document, const std::string& clientPath, RList& external,
                       RExclusions& exclusions, const TProtectedFolders& guard,
                       const TWalkedFolders& walked = TWalkedFolders(), TWalkStop stop = nullptr);

}  // namespace zelvar
