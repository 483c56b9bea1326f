#include "core/TextLines.h"
#include "scanner/PathsXmlAnalysis.h"
#include "scanner/TextFile.h"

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

// Each entry of this folder must be a folder with a paths.xml in it, as the test fails on one that
// has none.
const std::filesystem::path kRealClients =
    std::filesystem::path(ZELVAR_FIXTURES_DIR) / "real" / "StranikS-Scan_WorldOfTanks-Decompiled";

// Every line of a real paths.xml is a standard entry; once its packages and folders exist
// there is nothing to record, and with none of them only the optional HD packages go
// unrecorded.
TEST(PathsXmlAnalysis, RealClientFilesAreStandard) {
  int judgedFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRealClients)) {
    const std::optional<std::string> text = ReadTextFile((entry.path() / "paths.xml").string(), 1 << 20);
    ASSERT_TRUE(text) << entry.path();
    SCOPED_TRACE(entry.path().filename().string());
    TempTree tree;
    const std::string client = tree.Folder("client");
    bool judged = false;
    // The client folder is still empty, so the records list the standard entries that are missing,
    // and the loop below uses them as the list of what to create.
    const RPathsXML bare = Judge(*text, ContextFor(client), &judged);
    // Clients before the mods folder (0.9.15) cannot be judged.
    const bool markers = text->find("./res_mods") != std::string::npos && text->find("./mods") != std::string::npos;
    // A text with just ./res_mods does not pass for one with ./mods, since the slash must stand
    // right before the name; both markers are needed.
    ASSERT_EQ(judged, markers);
    if (!markers) continue;
    for (const RXMLRecord& record : bare.Records) {
      EXPECT_FALSE(record.External) << record.Path;
      EXPECT_EQ(record.Path.find("_hd"), std::string::npos) << record.Path;
      EXPECT_EQ(record.IsFolder, record.Path.find(".pkg") == std::string::npos) << record.Path;
      // The client path ends with a slash, so the cut leaves a relative path that can be created
      // below client/ again.
      const std::string relative = record.Path.substr(client.size());
      if (record.IsFolder)
        tree.Folder("client/" + relative);
      else
        tree.File("client/" + relative);
    }
    // Same text, with the recorded entries now on disk. HD packages named by the text were not
    // created, so this also shows that they may be absent.
    EXPECT_THAT(Judge(*text, ContextFor(client), &judged).Records, IsEmpty());
    ++judgedFiles;
  }
  // Keeps the test from passing when the folder is empty or when nearly all its files are skipped
  // for want of markers.
  EXPECT_GE(judgedFiles, 14);
}

TEST(PathsXmlAnalysis, CannotJudgeAFileWithoutAMarkerOrWithAnEmptyValue) {
  bool judged = true;
  Judge("<root>\n<Paths>\n<Path>./res_mods/1.0</Path>\n<Path>./res</Path>\n</Paths>\n</root>\n", ContextFor("/c/"),
        &judged);
  EXPECT_FALSE(judged) << "no ./mods marker";

  const RPathsXML xml =
      Judge(PathsXmlText({"<Path>/nowhere/first</Path>", "<Path></Path>"}), ContextFor("/c/"), &judged);
  EXPECT_FALSE(judged);
  ASSERT_EQ(xml.Records.size(), 1u) << "records before the failing line stay";
  EXPECT_EQ(xml.Records[0].Line, 2);

  Judge(PathsXmlText({"<!-- a comment -->"}), ContextFor("/c/"), &judged);
  EXPECT_FALSE(judged) << "no '<' after the first '>'";
}

// Blank lines at the end are an editor's or a line break's, never judged: the last two
// lines of text stay the ones left alone, and the line count is that of the text.
TEST(PathsXmlAnalysis, BlankLinesAtTheEndAreNotJudged) {
  const std::string text = PathsXmlText();
  const std::size_t records = Judge(text, ContextFor("/nonexistent/")).Records.size();
  ASSERT_EQ(records, 53u);  // the three folders and the 50 packages are missing
  for (const std::string end : {"\n", "\n\n\n", "\r\n\r\n", " \t\n", "\n  \r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(end));
    bool judged = false;
    EXPECT_EQ(Judge(text + end, ContextFor("/nonexistent/"), &judged).Records.size(), records);
    EXPECT_TRUE(judged);
    EXPECT_TRUE(IsJudgeablePathsXml(SplitLinesOwned(text + end)));
  }
  // 49 lines of text stay too few, whatever blank lines follow them.
  const std::string short49 = PathsXmlText({}, 40);
  ASSERT_EQ(test::LineCount(short49), 49);
  EXPECT_FALSE(IsJudgeablePathsXml(SplitLinesOwned(short49 + "\n\n")));
  EXPECT_EQ(PathsXmlLineCount(SplitLinesOwned(short49 + "\n \n")), 49u);
  // A blank line inside the file is still judged.
  std::string inside = text;
  inside.insert(inside.find("    <Path>./res_mods"), "\n");
  bool judged = true;
  Judge(inside, ContextFor("/nonexistent/"), &judged);
  EXPECT_FALSE(judged);
}

TEST(PathsXmlAnalysis, MoreLinesThanARecordCanNumberCannotBeJudged) {
  RPathsXML xml;
  xml.Lines = SplitLinesOwned(PathsXmlText());
  // Neither these packages nor the res_mods folder on the line before them exist, so a run through
  // the lines would have recorded them. Empty Records shows that the count is tested first.
  xml.Lines.insert(xml.Lines.begin() + 3, 70000, "    <Path>./res/packages/x.pkg</Path>");
  EXPECT_FALSE(AnalysePathsXML(xml, ContextFor("/nonexistent/")));
  EXPECT_THAT(xml.Records, IsEmpty());
}

TEST(PathsXmlAnalysis, RecordsForeignLinesAndMissingStandardEntries) {
  TempTree tree;
  const std::string client = tree.Folder("client");
  tree.File("ext/mod/a.wotmod", "1234");
  tree.File("ext/mod/sub/b.xml", "12");
  tree.File("ext/single.pkg", "123");
  const std::string text = PathsXmlText(
      {
          "<Path>" + tree.Path("ext/mod") + "</Path>",          // 2: foreign folder
          "<Path>" + tree.Path("ext/missing") + "</Path>",      // 3: foreign, missing: not a folder
          "<Path>" + tree.Path("ext//single.pkg") + "</Path>",  // 4: foreign file, doubled '/'
          "<Package>./res/packages/gone.pkg</Package>",         // 5: standard, missing file
          "<Package>./res/packages/gone_hd.pkg</Package>",      // 6: optional HD package
          "<Package>./res/packages/x_hd-part2.pkg</Package>",   // 7: optional HD package
          "<Path>./res_mods/0.9.123</Path>",                    // 8: missing version folder
      },
      0);
  bool judged = false;
  RPathsXML xml = Judge(text, ContextFor(client), &judged);
  ASSERT_TRUE(judged);
  ASSERT_EQ(xml.Records.size(), 8u);  // and the template's res_mods, mods and res are missing
  EXPECT_TRUE(xml.Found);
  const auto& r = xml.Records;
  EXPECT_EQ(r[0].Line, 2);
  EXPECT_TRUE(r[0].External);
  EXPECT_TRUE(r[0].IsFolder);
  EXPECT_EQ(r[0].Path, tree.Path("ext/mod"));
  EXPECT_TRUE(r[1].External);
  EXPECT_FALSE(r[1].IsFolder);
  EXPECT_EQ(r[2].Path, tree.Path("ext/single.pkg"));
  EXPECT_FALSE(r[2].IsFolder);
  EXPECT_EQ(r[3].Line, 5);
  EXPECT_FALSE(r[3].External);
  EXPECT_FALSE(r[3].IsFolder);
  EXPECT_EQ(r[3].Path, client + "res/packages/gone.pkg");
  EXPECT_EQ(r[4].Line, 8);
  EXPECT_TRUE(r[4].IsFolder);
  for (std::size_t i = 1; i < r.size(); ++i) EXPECT_LT(r[i - 1].Line, r[i].Line);

  RList external;
  CollectPathsXMLMods(xml, external, TProtectedFolders(client, tree.Path("home/"), ""));
  EXPECT_THAT(
      external.Files.Paths(),
      UnorderedElementsAre(tree.Path("ext/mod/a.wotmod"), tree.Path("ext/mod/sub/b.xml"), tree.Path("ext/single.pkg")));
  EXPECT_EQ(external.Size, 4 + 2 + 3);
  EXPECT_THAT(external.Folders.Paths(),
              ElementsAre(tree.Path("ext/mod/sub/"), tree.Path("ext/mod/"), tree.Path("ext/")));
  EXPECT_TRUE(external.Found);
}

TEST(PathsXmlAnalysis, NormalisesBackslashesAndDoubledSeparatorsBeforeTesting) {
  TempTree tree;
  const std::string client = tree.Folder("client");
  tree.File("client/res_mods/1.26.1.0/x");
  tree.File("client/mods/1.26.1.0/x");
  // Must be found under its cleaned path, res/packages/a.pkg, or the second line would be recorded
  // as missing.
  tree.File("client/res/packages/a.pkg");
  bool judged = false;
  const RPathsXML xml =
      Judge(PathsXmlText({"<Path>.\\res_mods\\\\1.26.1.0</Path>", "<Path>./res//packages\\\\a.pkg</Path>"}, 0),
            ContextFor(client), &judged);
  ASSERT_TRUE(judged);
  // ".\" is not "./", so the first line is foreign; the second is standard and exists.
  ASSERT_EQ(xml.Records.size(), 1u);
  EXPECT_EQ(xml.Records[0].Line, 2);
  EXPECT_EQ(xml.Records[0].Path, client + "res_mods/1.26.1.0");
  EXPECT_TRUE(xml.Records[0].IsFolder);
}

TEST(PathsXmlAnalysis, WithTheServersCopyOnlyItsExactValuesAreStandard) {
  TempTree tree;
  const std::string client = tree.Folder("client");
  // The template's folders have to exist, or their lines would add records for missing entries to
  // the one under test.
  tree.Folder("client/res_mods/1.26.1.0");
  tree.Folder("client/mods/1.26.1.0");
  tree.Folder("client/res");
  tree.Folder("client/extra_official");
  RPathsXmlContext context = ContextFor(client);
  // With a reference set, a line is standard when the reference holds the same value, so
  // ./extra_official passes although it is not one of the usual entries.
  context.Reference = PathsXmlText({"<Path>./extra_official</Path>"}, 0);
  bool judged = false;
  const RPathsXML xml =
      Judge(PathsXmlText({"<Path>./extra_official</Path>", "<Path>./Res_Mods/1.26.1.0</Path>"}, 0), context, &judged);
  ASSERT_TRUE(judged);
  ASSERT_EQ(xml.Records.size(), 1u);
  EXPECT_EQ(xml.Records[0].Line, 3);
  EXPECT_TRUE(xml.Records[0].External) << "differs from the server's line in letter case only";
}

}  // namespace
}  // namespace zelvar
