// Client folders and paths.xml texts for the scanner's tests, in a TempTree.
#pragma once

#include "client/WOTInfo.h"
#include "core/TextLines.h"
#include "scanner/PathsXmlAnalysis.h"
#include "scanner/ScanResult.h"
#include "tests/support/TempTree.h"

#include <string>
#include <vector>

namespace zelvar::test {

// A paths.xml the game could have written: res_mods and mods lines, `packages` package
// lines, the res line, extra lines before the packages; `lines` in all when given (packages
// are added or removed to reach it).
inline std::string PathsXmlText(const std::vector<std::string>& extra = {}, int packages = 50) {
  std::string text = "<root>\n  <Paths>\n";
  for (const std::string& line : extra) text += "    " + line + "\n";
  text += "    <Path>./res_mods/1.26.1.0</Path>\n";
  text += "    <Path mask=\"*.wotmod\" mode=\"recursive\" root=\"res\">./mods/1.26.1.0</Path>\n";
  text += "    <Packages>\n";
  for (int i = 0; i < packages; ++i)
    text += "      <Package type=\"sd,hd\">./res/packages/p" + std::to_string(i) + ".pkg</Package>\n";
  text += "    </Packages>\n    <Path>./res</Path>\n  </Paths>\n</root>\n";
  return text;
}

inline int LineCount(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

// Lays out a recognised client below tree's "client/" with the given paths.xml; the packages
// it names exist, so an unmodified paths.xml gives no finding.
inline RWOTInfo MakeClient(const TempTree& tree, const std::string& pathsXml = PathsXmlText()) {
  RWOTInfo c;
  c.ClientPath = tree.Folder("client");
  c.ClientDir = c.ClientPath.substr(0, c.ClientPath.size() - 1);
  c.IsWargaming = true;
  c.VersionRaw = " v.1.26.1.0 #546 ";
  c.VersionText = "v.1.26.1.0 build 546";
  c.VersionXML =
      tree.File("client/version.xml", "<version.xml><version>" + c.VersionRaw + "</version></version.xml>\n");
  c.PathsXML = tree.File("client/paths.xml", pathsXml);
  c.ResModsDir = tree.Folder("client/res_mods/1.26.1.0");
  c.ResModsDir.pop_back();
  c.ResModsPath = c.ResModsDir + "/";
  c.ModsDir = tree.Folder("client/mods/1.26.1.0");
  c.ModsDir.pop_back();
  c.ModsPath = c.ModsDir + "/";
  for (int i = 0; i < 200; ++i) {
    const std::string name = "client/res/packages/p" + std::to_string(i) + ".pkg";
    if (pathsXml.find("./res/packages/p" + std::to_string(i) + ".pkg<") != std::string::npos) tree.File(name);
  }
  return c;
}

inline std::vector<std::string> Items(const TFilesList& list) { return list.Paths(); }

// paths.xml text judged in a context; judged tells whether it could be.
inline RPathsXML Judge(const std::string& text, const RPathsXmlContext& context, bool* judged = nullptr) {
  RPathsXML xml;
  xml.Lines = SplitLinesOwned(text);
  const bool result = AnalysePathsXML(xml, context);
  if (judged != nullptr) *judged = result;
  return xml;
}

inline RPathsXmlContext ContextFor(const std::string& clientPath) {
  RPathsXmlContext context;
  context.ClientPath = clientPath;
  return context;
}

}  // namespace zelvar::test
