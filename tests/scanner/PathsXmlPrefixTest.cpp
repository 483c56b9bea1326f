// paths.xml lines through a Wine prefix's drive mapping: only where drive paths are
// not the system's own.
#include "scanner/PathsXmlAnalysis.h"
#include "scanner/ProtectedFolders.h"

#include "ScanFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace zelvar {
namespace {

using test::ContextFor;
using test::Judge;
using test::PathsXmlText;
using test::TempTree;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(PathsXmlAnalysis, WindowsPathsGoThroughTheDriveMapping) {
  TempTree tree;
  const std::string client = tree.Folder("client");
  tree.File("drive_g/Git/mod_offhangar_legacy/scripts/mod.py", "12345");
  // The line as a modder's guide writes it, before the res_mods line.
  const std::string snippetLine = "<Path>G:\\Git\\mod_offhangar_legacy</Path>";
  RPathsXmlContext context = ContextFor(client);
  context.WinePrefix = tree.Path("prefix/");
  std::string askedPrefix;
  context.Translate = [&](const std::string& windows, const std::string& prefix) -> std::optional<std::string> {
    askedPrefix = prefix;
    if (windows.rfind("G:\\", 0) != 0) return std::nullopt;
    return tree.Path("drive_g/") + windows.substr(3);
  };
  RPathsXML mapped = Judge(PathsXmlText({snippetLine, "<Path>Q:/unmapped</Path>"}), context);
  ASSERT_GE(mapped.Records.size(), 2u);
  EXPECT_EQ(askedPrefix, tree.Path("prefix/"));
  EXPECT_EQ(mapped.Records[0].Path, tree.Path("drive_g/Git/mod_offhangar_legacy"));
  EXPECT_TRUE(mapped.Records[0].IsFolder);
  EXPECT_EQ(mapped.Records[1].Path, "Q:\\unmapped");
  EXPECT_FALSE(mapped.Records[1].IsFolder);

  RList external;
  CollectPathsXMLMods(mapped, external, TProtectedFolders(client, tree.Path("home/"), ""));
  EXPECT_THAT(external.Files.Paths(), ElementsAre(tree.Path("drive_g/Git/mod_offhangar_legacy/scripts/mod.py")));

  // Without a mapping the line is still foreign, but names nothing here.
  const RPathsXML unmapped = Judge(PathsXmlText({snippetLine}), ContextFor(client));
  ASSERT_FALSE(unmapped.Records.empty());
  EXPECT_EQ(unmapped.Records[0].Path, "G:\\Git\\mod_offhangar_legacy");
  EXPECT_FALSE(unmapped.Records[0].IsFolder);
}

// Lines naming places whose removal would be a disaster are recorded (so paths.xml is
// repaired) but never walked, and never become folders to remove.
TEST(PathsXmlAnalysis, ProtectedFoldersAreRecordedButNeverWalked) {
  TempTree tree;
  const std::string client = tree.Folder("games/client");
  const std::string home = tree.Folder("users/me");
  tree.File("users/me/Documents/letter.txt");
  tree.File("games/client/own.txt");
  tree.Folder("prefix/dosdevices");
  tree.Link(tree.Path("users"), "prefix/dosdevices/d:");
  tree.Link("/", "prefix/dosdevices/z:");
  const std::vector<std::string> dangerous = {"/./",
                                              home,
                                              tree.Path("users"),
                                              client,
                                              tree.Path("games"),
                                              tree.Path("games/client/./"),
                                              tree.Path("prefix/dosdevices/d:/"),
                                              tree.Path("prefix/dosdevices/z:/")};
  std::vector<std::string> lines;
  for (const std::string& path : dangerous) lines.push_back("<Path>" + path + "</Path>");
  lines.push_back("<Path>./own.txt</Path>");  // a single file in the client root
  RPathsXmlContext context = ContextFor(client);
  bool judged = false;
  RPathsXML xml = Judge(PathsXmlText(lines), context, &judged);
  ASSERT_TRUE(judged);
  int external = 0;
  for (const RXMLRecord& record : xml.Records) external += record.External;
  EXPECT_EQ(external, static_cast<int>(dangerous.size()) + 1);

  RList found;
  CollectPathsXMLMods(xml, found, TProtectedFolders(client, home, tree.Path("prefix/")));
  EXPECT_THAT(found.Files.Paths(), ElementsAre(client + "own.txt"));
  EXPECT_THAT(found.Folders.Paths(), IsEmpty()) << "the client folder is never a folder to remove";
}

}  // namespace
}  // namespace zelvar
