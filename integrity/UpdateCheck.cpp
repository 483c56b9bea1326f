/*
 * Builds the file lists of a client from an update server: the first server that answers is kept
 * for the later groups, a torrent address is cut from each answer, and the torrent's file list
 * goes into the matching part of the result. CheckWOTUpdate takes the client first, since its
 * torrent address also gives the folder of version.xml and paths.xml. Once servers are being
 * asked, Error stays true until the end is reached, so an early return reads as a failure.
 */
#include "integrity/UpdateCheck.h"

#include "core/TextLines.h"
#include "integrity/TorrentParser.h"
#include "net/Http.h"

namespace zelvar {

namespace {

constexpr const char* kUnknown = "unknown";

// The order is that of kParameter, which is indexed by the enum's value: Locale, 1, picks
// locale_check_version.
enum class Group { Client, Locale, SDContent, HDContent };

std::string CheckURL(const std::string& base, const RWOTScan& scan, Group group, const std::string& version) {
  static constexpr const char* kParameter[] = {"client_check_version", "locale_check_version",
                                               "sdcontent_check_version", "hdcontent_check_version"};
  // The values go in as they stand: the server expects them unencoded.
  return base + "api/v2/integrity_check/?protocol_version=1.7&game_id=" + scan.GameID + "&chain_id=" + scan.ChainID +
         "&locale_lang=" + scan.Localization + "&" + kParameter[static_cast<int>(group)] + "=" + version;
}

void NoteFailure(const RFailureNotes& failures, const std::string& url, std::int32_t code) {
  if (failures.Notes != nullptr) failures.Notes->push_back(url + ": " + TransferFailureText(code, failures.Language));
}

// The body of a request that counts: reached, with a 2xx status, and not empty.
bool Fetch(const std::string& url, std::string& body, const RFailureNotes& failures, const TStopQuery& stop) {
  RIRequest request = InitBrowserRequest(url);
  request.StopRequested = stop;
  RIStringResult result = RequestString(request);
  if (result.Error) NoteFailure(failures, url, result.Code);
  // An empty body fails without a note, and body keeps its old text on failure.
  if (result.Error || result.Empty) return false;
  body = std::move(result.Text);
  return true;
}

void Report(const TProgressCallback& progress, std::int32_t percent) {
  if (progress) progress(percent);
}

// One of the groups after the client: the answer must name its torrent and the torrent
// must load.
bool LoadGroup(const std::string& base, const RWOTScan& scan, Group group, const std::string& version,
               const std::string& marker, RListInfo& list, const RFailureNotes& failures, const TStopQuery& stop) {
  std::string answer;
  if (!Fetch(CheckURL(base, scan, group, version), answer, failures, stop) || !Contains(answer, marker)) return false;
  if (!DownloadTorrentFiles(ExtractTorrentURL(answer, marker), list.Files, failures, stop)) return false;
  // Set last, so a filled Version means the files are there; CheckWOTUpdate relies on this for the
  // HD group.
  list.Version = version;
  return true;
}

}  // namespace

std::string ExtractTorrentURL(std::string_view answer, std::string_view marker) {
  for (const std::string_view line : SplitLines(answer)) {
    if (!Contains(line, marker)) continue;
    const std::size_t http = line.find("http");
    // The first line with the marker decides; a later one is not tried.
    if (http == std::string_view::npos) return {};
    const std::string_view from = line.substr(http);
    const std::size_t end = from.find("</file");
    return end == std::string_view::npos ? std::string() : std::string(TrimBlanks(from.substr(0, end)));
  }
  return {};
}

bool DownloadTorrentFiles(const std::string& url, AFileInfo& files, const RFailureNotes& failures,
                          const TStopQuery& stop) {
  if (url.empty()) return false;
  std::string torrent;
  RIFileRequest request = InitFileRequest(url, 65536, kBrowserUserAgent, nullptr, nullptr, nullptr, 5000, 3000, 2);
  request.StopRequested = stop;
  const RIFileResult result = RequestStream(request, torrent);
  if (result.Error) NoteFailure(failures, url, result.Code);
  if (result.Error || result.Size <= 0) return false;
  // Parsed into a list of its own, so a torrent that fails half read adds nothing to files.
  AFileInfo listed;
  if (!ParseTorrentFiles(torrent, listed) || listed.empty()) return false;
  files.insert(files.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
  return true;
}

void AddHDPackages(std::string_view pathsXml, AFileInfo& files) {
  const std::size_t packages = pathsXml.find("<Packages>");
  if (packages == std::string_view::npos) return;
  for (const std::string_view line : SplitLines(pathsXml.substr(packages + 10))) {
    if (!Contains(line, "type=\"hd\"")) continue;
    // For ./res/packages/a.pkg before the closing tag, the name is res/packages/a.pkg.
    const std::string_view name = Between(line, "./", "</");
    // Paths in paths.xml already use '/', the native separator.
    if (!name.empty()) files.push_back({std::string(name), 0});
  }
}

std::string ExtractVersionTag(std::string_view versionXml) {
  const std::string_view text = Between(versionXml, "<version>", "<");
  return text.empty() ? "<unknown>" : std::string(text);
}

std::string ChooseVersion(const std::string& installed, const std::string& available) {
  // Installed "0" with available "1.2" gives "1.2"; "0" for both gives kUnknown, which
  // CheckWOTUpdate takes as a group not to ask for.
  if (installed != kUnknown && installed != "0") return installed;
  if (available != "0") return available;
  return kUnknown;
}

void CheckWOTUpdate(const RWOTScan& scan, RWOTUpdate& result, unsigned language, const TProgressCallback& progress,
                    const TStopQuery& stop) {
  Report(progress, 0);
  // Cleared before failures points into it, as a later reset would wipe the notes.
  result = RWOTUpdate{};
  const RFailureNotes failures{&result.Failures, language};
  result.Error = false;
  const std::string client = ChooseVersion(scan.ClientInstalled, scan.ClientAvailable);
  const std::string locale = ChooseVersion(scan.LocaleInstalled, scan.LocaleAvailable);
  const std::string sdcontent = ChooseVersion(scan.SDContentInstalled, scan.SDContentAvailable);
  const std::string hdcontent = ChooseVersion(scan.HDContentInstalled, scan.HDContentAvailable);
  if (client == kUnknown) return;

  result.Error = true;
  std::string base, answer;
  for (const std::string& url : scan.UpdateURLs) {
    // Asked before each server, because a stopped request looks like a failed one and the loop
    // would go on to the next.
    if (stop && stop()) return;
    try {
      if (Fetch(CheckURL(url, scan, Group::Client, client), answer, failures, stop)) {
        base = url;
        break;
      }
    } catch (...) {
      // A server that fails in any way is passed over for the next.
    }
  }
  Report(progress, 15);
  if (base.empty()) {
    Report(progress, 100);
    return;
  }

  const std::size_t torrents = answer.find("<torrents>");
  if (torrents == std::string::npos) return;
  // Drops the 10 characters of the tag and what precedes it, so the markers are looked for among
  // the torrents.
  answer.erase(0, torrents + 10);
  result.Localization = scan.Localization;

  static constexpr std::string_view kClientMarker = "_client.torrent";
  if (!Contains(answer, kClientMarker)) return;
  const std::string torrentURL = ExtractTorrentURL(answer, kClientMarker);
  if (!DownloadTorrentFiles(torrentURL, result.Client.Files, failures, stop)) return;
  result.Client.Version = client;
  Report(progress, 30);

  const std::size_t wot = torrentURL.find("/wot_");
  // An address ending in /r/wot_1_client.torrent gives a Repository ending in /r/, as the added 1
  // keeps the slash, and a folder ending in /r/wot_1_client/.
  if (wot != std::string::npos) result.Repository = torrentURL.substr(0, wot + 1);
  const std::string folder = torrentURL.substr(0, torrentURL.find(".torrent")) + "/";
  // The result is ignored: without version.xml the check goes on.
  Fetch(folder + "version.xml", result.ServerVersionXML, failures, stop);
  // The server's paths.xml may later replace the client's own; an error page served
  // in its place must not.
  if (Fetch(folder + "paths.xml", result.ServerPathsXML, failures, stop) && !Contains(result.ServerPathsXML, "<Paths>"))
    result.ServerPathsXML.clear();
  Report(progress, 45);

  // An unknown version skips the group and is no failure; a known one that does not load ends the
  // check.
  if (locale != kUnknown && !LoadGroup(base, scan, Group::Locale, locale, "_locale_" + scan.Localization + ".torrent",
                                       result.Locale, failures, stop))
    return;
  Report(progress, 60);
  if (sdcontent != kUnknown &&
      !LoadGroup(base, scan, Group::SDContent, sdcontent, "_sdcontent.torrent", result.SDContent, failures, stop))
    return;
  Report(progress, 75);
  // A failure here does not return, so the HD packages of paths.xml can still be listed below;
  // Error stays true all the same.
  if (hdcontent != kUnknown)
    LoadGroup(base, scan, Group::HDContent, hdcontent, "_hdcontent.torrent", result.HDContent, failures, stop);
  Report(progress, 90);
  if (result.HDContent.Version.empty() && !result.ServerPathsXML.empty())
    AddHDPackages(result.ServerPathsXML, result.HDContent.Files);
  // Failed requests for version.xml and paths.xml are passed over above, so a stop during them
  // could otherwise end as a completed check.
  if (stop && stop()) return;
  if (hdcontent == kUnknown || !result.HDContent.Version.empty()) {
    result.Error = false;
    Report(progress, 100);
  }
}

}  // namespace zelvar
