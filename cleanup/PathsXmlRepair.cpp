#include "cleanup/PathsXmlRepair.h"

#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "client/PathText.h"
#include "core/FolderPath.h"
#include "platform/AtomicFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace zelvar {

namespace fs = std::filesystem;

namespace {

bool PathExistsAs(const RXMLRecord& record) {
  std::error_code ec;
  return record.IsFolder ? fs::is_directory(FsPath(record.Path), ec) : fs::exists(FsPath(record.Path), ec);
}

bool IsWritable(const std::string& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(FsPath(file), ec);
  if (ec || !fs::exists(st)) return true;  // a missing file is simply created
  return (st.permissions() & fs::perms::owner_write) != fs::perms::none;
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
  std::error_code ec;
  const fs::path file = FsPath(pathsXml);
  if (!fs::is_symlink(fs::symlink_status(file, ec))) return {pathsXml, {}};
  // Every link on the way resolved: the file that would really be written.
  const fs::path target = fs::canonical(file, ec);
  if (ec) return {{}, "it is a link that leads to nothing"};
  const std::string real = Utf8Path(target);
  const std::string link = "it is a link to " + real;
  const std::string clientFolder = RealFolder(client.ClientPath);
  if (clientFolder.empty() || !IsInFolder(real, clientFolder)) return {{}, link + ", outside the client folder"};
  for (const std::string& folder : ClientGameFolders(client))
    if (const std::string game = RealFolder(folder); !game.empty() && IsInFolder(real, game))
      return {{}, link + ", a file of the game's own folders"};
  for (const std::string& main : ClientMainFiles(client))
    if (main != pathsXml && RealEntry(main) == RealEntry(real))
      return {{}, link + ", another of the client's main files"};
  if (!fs::is_regular_file(fs::symlink_status(target, ec))) return {{}, link + ", not to a file"};
  return {real, {}};
}

std::string WriteRepairedPathsXml(const RWOTInfo& client, const std::string& pathsXml, const std::string& text,
                                  bool dryRun) {
  const std::string failure = "Cannot create file " + pathsXml;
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
