// Judging paths.xml line by line, and collecting what its foreign lines point at.
#pragma once

#include "client/GameWorld.h"
#include "scanner/FolderWalkers.h"
#include "scanner/PathsXmlValue.h"
#include "scanner/ProtectedFolders.h"
#include "scanner/ScanResult.h"
#include "scanner/WalkedFolders.h"

#include <optional>
#include <string>
#include <vector>

namespace zelvar {

struct RPathsXmlContext {
  std::string ClientPath;  // with the separator
  // The update server's paths.xml when it is in force; empty: standard lines are told
  // by the folder markers instead.
  std::string Reference;
  std::string WinePrefix;
  TWindowsPathTranslator Translate = NoDriveMapping;
  // The places a deletion may reach; an external target elsewhere is marked Outside.
  // Without it nothing is marked.
  std::optional<TGameWorld> World;
  unsigned Language = 0;  // of the problem told: 0 Russian, 1 English
};

// A paths.xml shorter than this is a damaged client; the analysis is not even run.
inline constexpr std::size_t kMinPathsXmlLines = 50;

// The lines that count: blank lines at the end (an editor's or a line break's) are never
// judged, so the last two lines are the file's last two lines of text.
std::size_t PathsXmlLineCount(const std::vector<std::string>& lines);

// True when lines pass the checks a client's own paths.xml must pass before it is judged:
// at least kMinPathsXmlLines lines that count, the three folder markers, and a value of three
// characters or more on every judged line.
bool IsJudgeablePathsXml(const std::vector<std::string>& lines);

// Judges xml.Lines, appending to xml.Records and setting xml.Found. False when the file
// cannot be judged: a folder marker missing, a judged line without a value of three
// characters or more, or more lines than a record can number. Records made before the
// failing line stay.
bool AnalysePathsXML(RPathsXML& xml, const RPathsXmlContext& context);

// Walks the folders and lists the files of the foreign records into external. A protected
// folder or a target outside the game's world is recorded in paths.xml's findings but
// never walked, and never listed as a folder to remove. A folder already walked (by an
// earlier record, or one in walked) is not walked again; the folders walked are added to
// walked. The walks end at stop.
void CollectPathsXMLMods(const RPathsXML& xml, RList& external, const TProtectedFolders& guard,
                         TWalkedFolders* walked = nullptr, TWalkStop stop = nullptr);

}  // namespace zelvar
