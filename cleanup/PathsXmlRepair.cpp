#include "cleanup/PathsXmlRepair.h"

#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "core/FolderPath.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <optional>
#include <system_error>
#include <vector>

namespace zelvar {

namespace {

bool PathExistsAs(const RXMLRecord& record) {
  return record.IsFolder ? DirectoryExists(record.Path) : KindOfPathFollowing(record.Path) != PathKind::Missing;
}

bool IsWritable(const std::string& file) {
  const RPathFacts facts = FactsOfPath(file, LinkRule::Follow);
  // A missing file is simply created.
  return facts.Kind == PathKind::Missing || !facts.ReadOnly;
}

bool EndsWithLineBreak(const std::string& text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

std::string RepairedPathsXml(const RPathsXML& paths, bool useServerCopy, const std::string& serverText) {
  // A second line break would end the file in a blank line.
  if (useServerCopy) return EndsWithLineBreak(serverText) ? serverText : serverText + "\n";
  std::vector<std::string> lines = paths.Lines;
  // From the last record to the first, so that the line numbers still to visit stay valid.
  for (auto it = paths.Records.rbegin(); it != paths.Records.rend(); ++it) {
    if (it->Line >= lines.size()) continue;
    if (it->External || !PathExistsAs(*it)) lines.erase(lines.begin() + it->Line);
  }
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

RPathsXmlTarget PathsXmlWriteTarget(const RWOTInfo& client, const std::string& pathsXml) {
  if (KindOfPath(pathsXml) != PathKind::Link) return {pathsXml, {}};
  // Every link on the way resolved: the file that would really be written.
  std::error_code ec;
  const std::optional<std::string> target = RealPath(pathsXml, ec);
  if (!target) return {{}, "it is a link that leads to nothing"};
  const std::string& real = *target;
  const std::string link = "it is a link to " + real;
  const std::string clientFolder = RealFolder(client.ClientPath);
  if (clientFolder.empty() || !IsInFolder(real, clientFolder)) return {{}, link + ", outside the client folder"};
  for (const std::string& folder : ClientGameFolders(client))
    if (const std::string game = RealFolder(folder); !game.empty() && IsInFolder(real, game))
      return {{}, link + ", a file of the game's own folders"};
  for (const std::string& main : ClientMainFiles(client))
    if (main != pathsXml && RealEntry(main) == RealEntry(real))
      return {{}, link + ", another of the client's main files"};
  if (KindOfPath(real) != PathKind::File) return {{}, link + ", not to a file"};
  return {real, {}};
}

std::string WriteRepairedPathsXml(const RWOTInfo& client, const std::string& pathsXml, const std::string& text,
                                  bool dryRun) {
  std::string failure = "Cannot create file " + pathsXml;
  const RPathsXmlTarget target = PathsXmlWriteTarget(client, pathsXml);
  if (!target.Refusal.empty()) return failure + " (" + target.Refusal + ")";
  if (dryRun) return {};
  if (!IsWritable(target.Path)) return failure;
  // A killed run may have left its half-written copy beside it.
  RemoveStaleTemporaryFiles(ContainingFolder(target.Path), FileNameOf(target.Path));
  const RWriteResult written = WriteFileAtomically(target.Path, text);
  if (!written.Ok) return failure + " (" + written.Error + ")";
  return {};
}

}  // namespace zelvar
