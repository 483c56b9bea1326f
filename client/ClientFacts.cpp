/*
 * Gathers facts about a game client from its folder: version, mod folders, publisher, launcher and
 * package files. The XML files are not parsed as XML; fixed markers are searched in their text,
 * which ReadClientFile supplies. It treats a missing file as empty text but throws
 * EClientFileError for one that is too large or unreadable, so most callers here can throw too.
 * Paths are joined by plain concatenation, so a folder must end with its separator. Results
 * collect in a shared RWOTInfo, whose ClientPath and PathsXML must be set before FillPackageLists.
 */
#include "client/ClientFacts.h"

#include "client/PathText.h"
#include "core/AsciiCase.h"
#include "core/TextLines.h"
#include "core/Texts.h"
#include "platform/FileRead.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace zelvar {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string VersionFolder(const std::string& clientFolder, std::string_view marker, std::string_view folder) {
  const std::string text = ReadClientFile(clientFolder + "paths.xml");
  // No text gives an empty path, but text without the marker still gives the bare folder. With
  // marker "./mods/", "./mods/1.2.3</" leads to "mods/1.2.3" under the client folder.
  if (text.empty()) return {};
  return clientFolder + std::string(folder) + TextAfterMarker(text, marker);
}

}  // namespace

std::string TextAfterMarker(const std::string& text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string::npos) return {};
  const auto begin = at + marker.size();
  // Without a '<' find gives npos, the largest value, so min falls back to the end of the text.
  // Only the first marker counts.
  const auto end = std::min(text.find('<', begin), text.size());
  return std::string(TrimBlanks(std::string_view(text).substr(begin, end - begin)));
}

std::string ReadClientFile(const std::string& path) {
  RFileText file = ReadFileCapped(path, kClientFileCap);
  switch (file.Status) {
    case ReadStatus::Ok: return std::move(file.Text);
    case ReadStatus::Missing: return {};
    case ReadStatus::TooLarge: throw EClientFileError(sClientFileTooLarge, path);
    case ReadStatus::Failed: break;
  }
  throw EClientFileError(sClientFileUnreadable, path);
}

// For "v.1.2.3 #45" this gives VersionText "v.1.2.3 build 45", Version "1.2.3" and Build "45". The
// fields are cleared first, so a reused info keeps nothing from an earlier client.
bool ParseVersionXML(const std::string& text, RWOTInfo& info) {
  info.Version.clear();
  info.Build.clear();
  info.VersionText.clear();
  info.VersionRaw.clear();
  constexpr std::string_view kTag = "<version>";
  if (const auto at = text.find(kTag); at != std::string::npos) {
    const auto begin = at + kTag.size();
    info.VersionRaw = text.substr(begin, std::min(text.find('<', begin), text.size()) - begin);
  }
  const std::string trimmed(TrimBlanks(info.VersionRaw));
  // VersionRaw may still hold blanks here, while the other three fields are empty.
  if (trimmed.empty()) return false;

  info.VersionText = trimmed;
  if (const auto hash = info.VersionText.find('#'); hash != std::string::npos)
    info.VersionText.replace(hash, 1, "build ");
  // The first two characters ("v.") are never part of the number.
  const std::size_t begin = std::min<std::size_t>(2, trimmed.size());
  std::size_t end = begin;
  while (end < trimmed.size() && (IsDigit(trimmed[end]) || trimmed[end] == '.')) ++end;
  info.Version = trimmed.substr(begin, end - begin);
  // All digits after the number are joined, whatever stands between them: " #45 r6" gives "456".
  for (std::size_t i = end; i < trimmed.size(); ++i)
    if (IsDigit(trimmed[i])) info.Build += trimmed[i];
  return true;
}

bool ReadVersionXML(const std::string& fileName, RWOTInfo& info) {
  if (!FileExists(fileName)) {
    // Parsing empty text is done for its effect of clearing the version fields.
    ParseVersionXML({}, info);
    return false;
  }
  return ParseVersionXML(ReadClientFile(fileName), info);
}

std::string GetResModsPath(const std::string& clientFolder) {
  return VersionFolder(clientFolder, "./res_mods/", "res_mods/");
}

std::string GetModsPath(const std::string& clientFolder) { return VersionFolder(clientFolder, "./mods/", "mods/"); }

std::string GetPublisherID(const std::string& fileName) { return PublisherIdOf(ReadClientFile(fileName)); }

std::string PublisherIdOf(const std::string& text) {
  constexpr std::string_view kAttribute = "wgc_publisher_id=\"";
  const auto at = text.find(kAttribute);
  // The default id also answers for empty text, and so for a missing file. An attribute that is
  // present but empty gives an empty id instead.
  if (at == std::string::npos) return "wargaming";
  const auto begin = at + kAttribute.size();
  const auto end = text.find('"', begin);
  if (end == std::string::npos) return "wargaming";
  return std::string(TrimBlanks(std::string_view(text).substr(begin, end - begin)));
}

void DetectPublisher(const std::string& folder, RWOTInfo& info) {
  const std::string file = folder + "game_info.xml";
  // Needed because GetPublisherID would report the default publisher for a missing file. Here info
  // keeps its former values.
  if (!FileExists(file)) return;
  const std::string publisher = GetPublisherID(file);
  info.IsWargaming = publisher == "wargaming";
  info.IsLesta = publisher == "lesta";
  if (info.IsWargaming || info.IsLesta) info.GameInfoXML = file;
}

void DetectLauncher(const std::string& folder, RWOTInfo& info) {
  const std::string launcher = folder + "WoTLauncher.exe";
  info.HasLauncher = FileExists(launcher);
  // LauncherExe is not cleared when the launcher is missing, so HasLauncher must be asked first.
  if (info.HasLauncher) info.LauncherExe = launcher;
}

bool IsHDPackageName(std::string_view fileName) {
  const std::string lower = LowerAscii(fileName);
  return lower.find("_hd.pkg") != std::string::npos || lower.find("_hd-part") != std::string::npos;
}

// Lists are appended to and HasHDPackages is only ever set to true, so info should come in with
// these fields fresh.
void FillPackageLists(RWOTInfo& info) {
  const std::string paths = FileExists(info.PathsXML) ? ReadClientFile(info.PathsXML) : std::string();
  const std::string folder = info.ClientPath + "res/packages/";

  // "*.pkg" as the system matches it: any entry, the extension in any letter case.
  std::vector<std::string> names;
  std::error_code ec;
  for (RDirEntry& entry : ListFolder(folder, ec))
    if (LowerAscii(ExtractFileExt(entry.Name)) == ".pkg") names.push_back(std::move(entry.Name));
  // Sorting without regard to case makes the lists independent of the order in which the folder is
  // listed.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return LowerAscii(a) < LowerAscii(b); });

  for (const std::string& name : names) {
    // With paths.xml missing or empty, every package is taken. Otherwise the name must occur there
    // in the same letter case as on the disk.
    if (!paths.empty() && paths.find("res/packages/" + name) == std::string::npos) continue;
    const std::string lower = LowerAscii(name);
    const std::string path = folder + name;
    // lower has a first character, because the filter above let through only names with the ".pkg"
    // extension.
    const bool numbered = IsDigit(lower.front());
    if (IsHDPackageName(lower)) {
      info.HasHDPackages = true;
    } else {
      info.Packages.push_back(path);
      if (numbered) info.NumberedPackages.push_back(path);
    }
    // This stands outside the branch above, so HD packages get here too: "00_a_hd.pkg" sets
    // HasHDPackages and goes into SharedPackages alone, while "00_a.pkg" goes into all three
    // lists.
    if (numbered || lower.find("shared_content") != std::string::npos) info.SharedPackages.push_back(path);
  }
}

// An empty file gives 0, so only a negative result means that there is no regular file, with links
// followed.
std::int64_t GetFileSize64(const std::string& fileName) {
  const RPathFacts facts = FactsOfPath(fileName, LinkRule::Follow);
  return facts.Kind == PathKind::File ? static_cast<std::int64_t>(facts.Size) : -1;
}

}  // namespace zelvar
