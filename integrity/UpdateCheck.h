// Asking the game's update server which files make up the current client.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "integrity/WOTUpdate.h"

namespace zelvar {

using TProgressCallback = std::function<void(std::int32_t percent)>;
// True once the work that waits on the server is to stop (a scan's job asked to); empty: never.
using TStopQuery = std::function<bool()>;

// Where a check notes its failed downloads, each as "<url>: <why>" with why in Language;
// no Notes: not noted.
struct RFailureNotes {
  std::vector<std::string>* Notes = nullptr;
  unsigned Language = 0;
};

// The torrent address on the answer's first line that holds marker: from the first
// "http" up to "</file", trimmed of spaces; empty when there is none.
std::string ExtractTorrentURL(std::string_view answer, std::string_view marker);
// Downloads a torrent into memory and appends its files to files. False when the
// download fails, is empty, is no torrent, or lists no file. A failed download is noted
// in failures.
bool DownloadTorrentFiles(const std::string& url, AFileInfo& files, const RFailureNotes& failures = {},
                          const TStopQuery& stop = {});
// Appends the HD packages that paths.xml names (size 0).
void AddHDPackages(std::string_view pathsXml, AFileInfo& files);
// The text of the first <version> element; "<unknown>" when empty.
std::string ExtractVersionTag(std::string_view versionXml);
// The installed version when known and not "0", else the available one when not "0",
// else "unknown".
std::string ChooseVersion(const std::string& installed, const std::string& available);

// The whole check for the client that scan describes. result.Error stays true unless the
// check completes; a client version that is not known asks nothing and leaves Error false.
// A stop ends the request at work and asks nothing more (Error stays true). The failures
// noted in result are told in language.
void CheckWOTUpdate(const RWOTScan& scan, RWOTUpdate& result, unsigned language, const TProgressCallback& progress,
                    const TStopQuery& stop = {});

}  // namespace zelvar
