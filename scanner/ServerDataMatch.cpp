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

bool IsListed(const std::unordered_set<std::string>& listed, std::string_view packageValue) {
  return listed.contains(Folded(packageValue.substr(2)));
}

// A package line of the client's paths.xml, and what the disk and the lists say of it.
struct RClientPackage {
  std::string Value;  // "./res/packages/..."
  bool Exists = false;
  bool Listed = false;
};

std::vector<RClientPackage> ClientPackages(const RWOTInfo& client, const std::vector<std::string>& clientPathsXml,
                                           const std::unordered_set<std::string>& listed) {
  std::vector<RClientPackage> packages;
  for (const std::string& line : clientPathsXml) {
    const std::string_view value = Between(line, ">", "<");
    if (!value.starts_with(kPackages)) continue;
    const bool exists = KindOfPath(client.ClientPath + std::string(value.substr(2))) == PathKind::File;
    packages.push_back({std::string(value), exists, IsListed(listed, value)});
  }
  return packages;
}

// "a and 3 more <what>", or "a" alone; empty for none.
std::string FirstAndMore(const std::vector<std::string_view>& names, const std::string& what) {
  if (names.empty()) return {};
  std::string text(names.front());
  if (names.size() > 1) text += " and " + std::to_string(names.size() - 1) + " more " + what;
  return text;
}

std::string ListsMismatch(RWOTUpdate& server, const RWOTInfo& client, const std::vector<RClientPackage>& packages) {
  if (client.VersionRaw.empty() || !Contains(server.ServerVersionXML, client.VersionRaw))
    return "the server's version " + std::string(TrimBlanks(ExtractVersionTag(server.ServerVersionXML))) +
           " is not the client's " + std::string(TrimBlanks(client.VersionRaw));
  std::vector<std::string_view> unlisted;
  std::int64_t existing = 0;
  for (const RClientPackage& package : packages) {
    existing += package.Exists;
    if (package.Exists && !package.Listed) unlisted.push_back(std::string_view(package.Value).substr(2));
  }
  if (unlisted.empty()) return {};
  server.ListsLeftOut = static_cast<std::int64_t>(unlisted.size());
  server.ListsGameFiles = existing;
  return FirstAndMore(unlisted, "packages") + (unlisted.size() == 1 ? " is" : " are") + " not in the server's lists";
}

// The name of the client's version folder below parent ("1.26.1.0"); empty when unknown.
std::string VersionFolderName(const std::string& parent, const std::string& versionDir) {
  if (!versionDir.starts_with(parent)) return {};
  std::string name = versionDir.substr(parent.size());
  while (!name.empty() && name.back() == '/') name.pop_back();
  return name;
}

// The lines a paths.xml the game wrote for this client holds: its two version folders,
// ./res (and the old ./res_bw), and packages.
bool IsGameFolderLine(std::string_view value, const std::string& resModsFolder, const std::string& modsFolder) {
  return value == "./res" || value == "./res_bw" || value == "./res_mods/" + resModsFolder ||
         value == "./mods/" + modsFolder;
}

// Why the server's paths.xml cannot stand for the client's: a line that is neither one of
// the game's folders nor a package its own lists name, or no line for a package the client
// has and the lists name (its line would be dropped as foreign). Empty when it can.
std::string PathsXmlMismatch(const RWOTUpdate& server, const RWOTInfo& client,
                             const std::vector<RClientPackage>& packages,
                             const std::unordered_set<std::string>& listed) {
  if (server.ServerPathsXML.empty()) return {};
  const std::vector<std::string> lines = SplitLinesOwned(server.ServerPathsXML);
  if (!IsJudgeablePathsXml(lines)) return "the server's paths.xml is not one the game could have written";
  const std::string resMods = VersionFolderName(client.ClientPath + "res_mods/", client.ResModsDir);
  const std::string mods = VersionFolderName(client.ClientPath + "mods/", client.ModsDir);
  if (resMods.empty() || !Contains(server.ServerPathsXML, ">./res_mods/" + resMods + "<"))
    return "the server's paths.xml does not name the client's version folder " + resMods;
  std::vector<std::string_view> unaccounted;
  for (const std::string& line : lines) {
    const std::string_view value = Between(line, ">", "<");
    if (value.empty() || IsGameFolderLine(value, resMods, mods)) continue;
    if (!value.starts_with(kPackages) || !IsListed(listed, value)) unaccounted.push_back(value);
  }
  if (!unaccounted.empty())
    return "the server's paths.xml names " + FirstAndMore(unaccounted, "lines") +
           ", neither a folder of the game's nor a package of its lists";
  std::vector<std::string_view> lacking;
  for (const RClientPackage& package : packages)
    if (package.Exists && package.Listed && !Contains(server.ServerPathsXML, ">" + package.Value + "<"))
      lacking.push_back(package.Value);
  if (!lacking.empty())
    return "the server's paths.xml lacks " + FirstAndMore(lacking, "packages") +
           " that the client has and the server's lists name";
  return {};
}

}  // namespace

void MatchServerDataToClient(RWOTUpdate& server, const RWOTInfo& client,
                             const std::vector<std::string>& clientPathsXml) {
  if (server.Error) return;
  const std::unordered_set<std::string> listed = ListedPackages(server);
  const std::vector<RClientPackage> packages = ClientPackages(client, clientPathsXml, listed);
  server.ListsLeftOut = server.ListsGameFiles = 0;
  server.ListsMismatch = ListsMismatch(server, client, packages);
  server.ListsMatchClient = server.ListsMismatch.empty();
  server.PathsXmlMismatch = PathsXmlMismatch(server, client, packages, listed);
  if (!server.PathsXmlMismatch.empty()) server.ServerPathsXML.clear();
}

}  // namespace zelvar
