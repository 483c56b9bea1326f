#include "scanner/PathsXmlAnalysis.h"

#include "client/ClientFacts.h"
#include "client/PathText.h"
#include "core/FolderPath.h"
#include "core/TextLines.h"
#include "core/Texts.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileSystem.h"
#include "scanner/FileNames.h"
#include "scanner/FolderWalkers.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace zelvar {
namespace {

bool HasFolderMarker(std::string_view text) {
  return Contains(text, "./res_mods") || Contains(text, "./mods") || Contains(text, "./res");
}

// The text after the line's first '>' up to the next '<'; nullopt when either is missing.
std::optional<std::string> ValueOf(const std::string& line) {
  const auto open = line.find('>');
  if (open == std::string::npos) return std::nullopt;
  const auto close = line.find('<', open + 1);
  if (close == std::string::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

// After the last separator of either kind: a drive path that could not be translated
// keeps its backslashes.
std::string_view NameInEitherForm(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A missing standard entry is a folder unless its name ends in a four-character
// extension that is not a dot and three digits: version folders (".123") stay folders,
// packages (".pkg") are files.
bool LooksLikeFolder(std::string_view path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return true;
  const std::string_view ext = ExtensionOf(path);
  if (ext.size() != 4) return true;
  return IsDigit(ext[1]) && IsDigit(ext[2]) && IsDigit(ext[3]);
}

void AddRecord(RPathsXML& xml, std::size_t line, bool external, const std::string& path, bool isFolder,
               bool outside = false) {
  xml.Records.push_back({static_cast<std::uint16_t>(line), external, path, isFolder, outside});
  xml.Found = true;
}

// A relative value names a place in the client's own tree: one that climbs out of it
// with ".." is as foreign as a target outside the game's world.
bool IsOutside(const RValuePath& target, const RPathsXmlContext& context) {
  if (!target.Translated) return false;  // names nothing here
  if (target.Relative && !IsInFolder(target.Path, context.ClientPath)) return true;
  return context.World && !context.World->Holds(target.Path);
}

bool HasAllFolderMarkers(const std::vector<std::string>& lines) {
  bool resMods = false, mods = false, res = false;
  for (const std::string& line : lines) {
    resMods = resMods || Contains(line, "./res_mods");
    mods = mods || Contains(line, "./mods");
    res = res || Contains(line, "./res");
  }
  return resMods && mods && res;
}

// A record numbers its line in 16 bits; a longer file is not one the game wrote.
bool TooLongToNumber(std::size_t lines) { return lines > 3 && lines - 3 > std::numeric_limits<std::uint16_t>::max(); }

// The lines judged are all but the first two and the last two that count, the package
// section's own tags aside; a judged line must carry a value of three characters or more.
bool IsJudgedLine(const std::vector<std::string>& lines, std::size_t counted, std::size_t i) {
  return i >= 2 && i + 2 < counted && !Contains(lines[i], "<Packages>") && !Contains(lines[i], "</Packages>");
}

std::optional<std::string> JudgedValue(const std::string& line) {
  std::optional<std::string> value = ValueOf(line);
  if (!value || value->size() < 3) return std::nullopt;
  return value;
}

}  // namespace

std::size_t PathsXmlLineCount(const std::vector<std::string>& lines) {
  std::size_t counted = lines.size();
  while (counted > 0 && TrimBlanks(lines[counted - 1]).empty()) --counted;
  return counted;
}

bool IsJudgeablePathsXml(const std::vector<std::string>& lines) {
  const std::size_t counted = PathsXmlLineCount(lines);
  if (counted < kMinPathsXmlLines || !HasAllFolderMarkers(lines) || TooLongToNumber(counted)) return false;
  for (std::size_t i = 0; i < counted; ++i)
    if (IsJudgedLine(lines, counted, i) && !JudgedValue(lines[i])) return false;
  return true;
}

bool AnalysePathsXML(RPathsXML& xml, const RPathsXmlContext& context) {
  const auto& lines = xml.Lines;
  if (!HasAllFolderMarkers(lines)) {
    xml.Problem = Text(sPathsXmlNoGameFolders, context.Language);
    return false;
  }
  const std::size_t counted = PathsXmlLineCount(lines);
  if (counted < 5) return true;
  if (TooLongToNumber(counted)) {
    xml.Problem = TextWith(sPathsXmlTooManyLines, context.Language,
                           {std::to_string(std::numeric_limits<std::uint16_t>::max() + 3)});
    return false;
  }

  const bool referenceInForce = !context.Reference.empty();
  for (std::size_t i = 2; i + 2 < counted; ++i) {
    if (!IsJudgedLine(lines, counted, i)) continue;
    const std::optional<std::string> value = JudgedValue(lines[i]);
    if (!value) {
      xml.Problem = TextWith(sPathsXmlNoPath, context.Language, {std::to_string(i + 1)});
      return false;
    }

    const bool standard = referenceInForce ? Contains(context.Reference, ">" + *value + "<") : HasFolderMarker(*value);
    const RValuePath target = PathOfValue(*value, context.ClientPath, context.WinePrefix, context.Translate);
    const PathKind kind = target.Translated ? KindOfPath(target.Path) : PathKind::Missing;

    if (!standard) {
      const bool outside = IsOutside(target, context);
      AddRecord(xml, i, true, target.Path, kind == PathKind::Folder, outside);
    } else if (kind == PathKind::Missing) {
      if (LooksLikeFolder(target.Path))
        AddRecord(xml, i, false, target.Path, true);
      else if (!IsHDPackageName(NameInEitherForm(target.Path)))
        AddRecord(xml, i, false, target.Path, false);
    }
  }
  return true;
}

void CollectPathsXMLMods(const RPathsXML& xml, RList& external, const TProtectedFolders& guard, TWalkedFolders* walked,
                         TWalkStop stop) {
  TWalkedFolders own;
  TWalkedFolders& done = walked != nullptr ? *walked : own;
  for (const RXMLRecord& record : xml.Records) {
    if (!record.External || record.Outside) continue;
    if (record.IsFolder) {
      if (!guard.IsProtected(record.Path) && !done.Covers(record.Path)) {
        ScanFolder(record.Path, external.Files, external.Folders, external.Size, StartLink::Refuse,
                   &external.ReadErrors, stop);
        done.Add(record.Path);
      }
    } else if (record.Path.empty() || !IsAbsolutePath(record.Path)) {
      // A drive or share path that could not be translated names nothing on this system.
    } else if (guard.IsProtected(record.Path) || guard.IsClientMainFile(record.Path)) {
      // A link to a protected folder (a drive mapping, say), or the game's own main file:
      // removing it would hurt.
    } else if (const std::int64_t size = FileSizeOf(record.Path); size >= 0) {
      const std::string file = WithoutTrailingSeparators(record.Path);
      external.Files.Add(file, size);
      const std::string folder = ExtractFilePath(file);
      if (!guard.IsProtected(folder)) external.Folders.Add(folder);
      external.Size += size;
    }
    if (external.Files.Count() > 0) external.Found = true;
  }
}

}  // namespace zelvar
