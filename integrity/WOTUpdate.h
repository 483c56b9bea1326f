// The update server's picture of the current client: the files of each content group,
// and the server's own paths.xml and version.xml.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

// One file of a torrent: the path relative to the torrent's root with the native
// separator, and its size.
struct RFileInfo {
  std::string FileName;
  std::int64_t Size = 0;
  bool operator==(const RFileInfo&) const = default;
};
using AFileInfo = std::vector<RFileInfo>;

// What the client's game_info.xml says.
struct RWOTScan {
  std::string GameID;
  std::string ChainID = "sd3_hd3";
  std::string LocaleInstalled = "unknown";
  std::string ClientInstalled = "unknown";
  std::string SDContentInstalled = "unknown";
  std::string HDContentInstalled = "unknown";
  std::string LocaleAvailable = "unknown";
  std::string ClientAvailable = "unknown";
  std::string SDContentAvailable = "unknown";
  std::string HDContentAvailable = "unknown";
  std::string Localization;
  std::vector<std::string> UpdateURLs;
  bool Error = false;
};

struct RListInfo {
  std::string Version;  // empty while the group has not been obtained
  AFileInfo Files;
};

struct RWOTUpdate {
  RListInfo Client;
  RListInfo Locale;
  RListInfo SDContent;
  RListInfo HDContent;
  std::string Repository;
  std::string ServerPathsXML;
  std::string ServerVersionXML;
  std::string Localization;
  bool Error = true;  // no usable server data
  // The scan's verdict for the client it scanned (see MatchServerDataToClient): the file
  // lists serve the deep analysis only when they account for that client. The reasons
  // are empty when the lists match, and when the paths.xml was not set aside.
  bool ListsMatchClient = false;
  std::string ListsMismatch;
  // When the lists leave out the client's own files: how many, of how many found.
  std::int64_t ListsLeftOut = 0;
  std::int64_t ListsGameFiles = 0;
  std::string PathsXmlMismatch;  // why ServerPathsXML was emptied
  // Every request of the check that failed: "<address>: the server answered with status 404".
  std::vector<std::string> Failures;
};

}  // namespace zelvar
