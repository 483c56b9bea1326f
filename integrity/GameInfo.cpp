/*
 * Picks the content versions and update addresses out of game_info.xml by searching each line for
 * known markers, not by parsing XML. ReadGameInfo loads the file under a size cap and passes the
 * text to ParseGameInfo, which fills the scan line by line. An element is therefore recognised
 * only when its marker and value share a line.
 */
#include "integrity/GameInfo.h"

#include "core/AsciiCase.h"
#include "core/TextLines.h"
#include "platform/FileRead.h"

namespace zelvar {

namespace {

// A real game_info.xml has a few kilobytes.
constexpr std::size_t kMaxGameInfoSize = 4u << 20;

// An attribute left out keeps the version it had.
void ReadGroupVersions(std::string_view line, std::string& installed, std::string& available) {
  if (Contains(line, "installed=\"")) installed = Between(line, "installed=\"", "\"");
  if (Contains(line, "available=\"")) available = Between(line, "available=\"", "\"");
}

}  // namespace

void ReadGameInfo(const std::string& fileName, RWOTScan& scan) {
  scan = RWOTScan{};
  // An empty name skips the disk and keeps the default status, which must not be Ok for the error
  // below to be set.
  const RFileText file = fileName.empty() ? RFileText{} : ReadFileCapped(fileName, kMaxGameInfoSize);
  if (file.Status != ReadStatus::Ok) {
    scan.Error = true;
    return;
  }
  ParseGameInfo(file.Text, scan);
}

void ParseGameInfo(std::string_view text, RWOTScan& scan) {
  scan = RWOTScan{};
  // The first matching branch takes the line, so the broad "http" test has to stay last.
  for (const std::string_view line : SplitLines(text)) {
    if (Contains(line, "<id>")) {
      scan.GameID = Between(line, "<id>", "</");
    } else if (Contains(line, "<chain_id_to_switch>")) {
      scan.ChainID = Between(line, "<chain_id_to_switch>", "</");
    } else if (Contains(line, "<localization>")) {
      scan.Localization = LowerAscii(Between(line, "<localization>", "</"));
    } else if (Contains(line, "name=\"client\"")) {
      ReadGroupVersions(line, scan.ClientInstalled, scan.ClientAvailable);
    } else if (Contains(line, "name=\"locale\"")) {
      ReadGroupVersions(line, scan.LocaleInstalled, scan.LocaleAvailable);
    } else if (Contains(line, "name=\"sdcontent\"")) {
      ReadGroupVersions(line, scan.SDContentInstalled, scan.SDContentAvailable);
    } else if (Contains(line, "name=\"hdcontent\"")) {
      ReadGroupVersions(line, scan.HDContentInstalled, scan.HDContentAvailable);
    } else if (Contains(line, "http")) {
      const std::string_view from = line.substr(line.find("http"));
      const std::size_t end = from.find("</");
      if (end == std::string_view::npos) {
        scan.Error = true;
        return;
      }
      std::string url(from.substr(0, end));
      // The text begins with "http", so it has at least four characters and back() is valid.
      if (url.back() != '/') url += '/';
      scan.UpdateURLs.push_back(std::move(url));
    }
  }
}

}  // namespace zelvar
