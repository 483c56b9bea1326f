/*
 * Decides whether downloaded server data may be used for the client at hand.
 * MatchServerDataToClient runs two independent judgements, one on the file lists and one on
 * paths.xml. Each helper returns the reason for a mismatch as text, and an empty string means a
 * match, so the reason doubles as the verdict.
 */
#include "scanner/ServerDataMatch.h"

#include "core/AsciiCase.h"
#include "core/TextLines.h"
#include "integrity/UpdateCheck.h"
#include "platform/DirectoryWalker.h"
#include "scanner/PathsXmlAnalysis.h"

#include <string_view>
#include <unordered_set>

namespace zelvar {
namespace {

constexpr std::string_view kPackages = "./res/packages/";

// Server lists name files with either separator and in any letter case.
std::string Folded(std::string_view path) {
  std::string folded = LowerAscii(path);
  for (char& c : folded)
    if (c == '\\') c = '/';
  return folded;
}

std::unordered_set<std::string> ListedPackages(const RWOTUpdate& server) {
  std::unordered_set<std::string> listed;
  for (const RListInfo* group : {&server.Client, &server.Locale, &server.SDContent, &server.HDContent})
    for (const RFileInfo& file : group->Files)
      if (std::string name = Folded(file.FileName); name.starts_with(kPackages.substr(2)))
        listed.insert(std::move(name));
  return listed;
}

std::string UnlistedPackages(const RWOTUpdate& server, const RWOTInfo& client,
                             const std::vector<std::string>& clientPathsXml) {
  const std::unordered_set<std::string> listed = ListedPackages(server);
  std::string first;
  std::size_t missing = 0;
  for (const std::string& line : clientPathsXml) {
    const std::string_view value = Between(line, ">", "<");
    if (!value.starts_with(kPackages)) continue;
    const std::string_view relative = value.substr(2);
    // A package that paths.xml names but the disk lacks is no mismatch; only an existing file that
    // no list mentions counts.
    if (listed.contains(Folded(relative)) || KindOfPath(client.ClientPath + std::string(relative)) != PathKind::File)
      continue;
    // Keeps the first name in the client's own spelling for the message; with three missing, the
    // text reads "<first> and 2 more packages".
    if (missing++ == 0) first = relative;
  }
  if (missing == 0) return {};
  return missing == 1 ? first + " is not in the server's lists"
                      : first + " and " + std::to_string(missing - 1) + " more packages are not in the server's lists";
}

std::string ListsMismatch(const RWOTUpdate& server, const RWOTInfo& client,
                          const std::vector<std::string>& clientPathsXml) {
  // An unknown client version counts as a mismatch. Packages are compared only once the version
  // agrees.
  if (client.VersionRaw.empty() || !Contains(server.ServerVersionXML, client.VersionRaw))
    return "the server's version " + std::string(TrimBlanks(ExtractVersionTag(server.ServerVersionXML))) +
           " is not the client's " + std::string(TrimBlanks(client.VersionRaw));
  return UnlistedPackages(server, client, clientPathsXml);
}

// The name of the client's res_mods version folder ("1.26.1.0"); empty when unknown.
std::string VersionFolderName(const RWOTInfo& client) {
  const std::string prefix = client.ClientPath + "res_mods/";
  if (!client.ResModsDir.starts_with(prefix)) return {};
  std::string name = client.ResModsDir.substr(prefix.size());
  while (!name.empty() && name.back() == '/') name.pop_back();
  return name;
}

std::string PathsXmlMismatch(const RWOTUpdate& server, const RWOTInfo& client) {
  // No server paths.xml means there is nothing to refuse, so this is not a mismatch.
  if (server.ServerPathsXML.empty()) return {};
  if (!IsJudgeablePathsXml(SplitLinesOwned(server.ServerPathsXML)))
    return "the server's paths.xml is not one the game could have written";
  const std::string folder = VersionFolderName(client);
  if (folder.empty() || !Contains(server.ServerPathsXML, ">./res_mods/" + folder + "<"))
    return "the server's paths.xml does not name the client's version folder " + folder;
  return {};
}

}  // namespace

void MatchServerDataToClient(RWOTUpdate& server, const RWOTInfo& client,
                             const std::vector<std::string>& clientPathsXml) {
  if (server.Error) return;
  server.ListsMismatch = ListsMismatch(server, client, clientPathsXml);
  server.ListsMatchClient = server.ListsMismatch.empty();
  server.PathsXmlMismatch = PathsXmlMismatch(server, client);
  // Only the text is dropped; the reason stays in PathsXmlMismatch.
  if (!server.PathsXmlMismatch.empty()) server.ServerPathsXML.clear();
}

}  // namespace zelvar
