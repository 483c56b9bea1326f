/*
 * Fills scan results by hand and checks what comes out of them: a JSON report, a text tree,
 * warnings, and a line of space shares. An RMods, often from SmallResult, goes with a client to
 * MakeScanReport, or with a client and selections to BuildTree. Some report tests look at the JSON
 * value itself, others write it with ScanReportText and parse it back, which covers the text as
 * well. Built trees are passed on to RenderTreeText, IncompleteHint or SpaceSharesLine.
 */
#include "scanner/ScanReport.h"
#include "scanner/SpaceShares.h"

#include <gtest/gtest.h>

#include "core/Language.h"

#include <string>

namespace zelvar {
namespace {

using nlohmann::json;

// Count and size are set separately: the two Add calls give a count of 2, while the 3072 bytes are
// written in by hand and show up as 3.00 Kb. ReplayFiles has a name but is not found, so the
// report lists it with Found false and the tree has no node for it.
RMods SmallResult() {
  RMods mods;
  mods.ModsFolder.Name = "\"mods\"-folder";
  mods.ModsFolder.Found = true;
  mods.ModsFolder.Folder = "/wot/mods/";
  mods.ModsFolder.Files.Add("/wot/mods/1.26.1.0/a.wotmod");
  mods.ModsFolder.Files.Add("/wot/mods/1.26.1.0/b.wotmod");
  mods.ModsFolder.Folders.Add("/wot/mods/1.26.1.0/");
  mods.ModsFolder.Folders.Add("/wot/mods/");
  mods.ModsFolder.Size = 3072;
  mods.ModifiedPathsXML.Name = "Modified \"paths.xml\"";
  mods.ModifiedPathsXML.FileName = "/wot/paths.xml";
  mods.ModifiedPathsXML.Records = {{4, true, "/wot/ModPack/gui/", true}};
  mods.ModifiedPathsXML.Found = true;
  mods.ReplayFiles.Name = "Wotreplay-files";
  return mods;
}

TEST(ScanReport, ShapeThatScriptsRelyOn) {
  RWOTInfo client;
  client.ClientPath = "/wot/";
  client.VersionText = "v.1.26.1.0 build 546";
  client.IsWargaming = true;
  client.Packages = {"/wot/res/packages/gui-part1.pkg"};

  const json report = MakeScanReport(0, client, SmallResult());

  EXPECT_EQ(report["result"], 0);
  EXPECT_EQ(report["client"]["ClientPath"], "/wot/");
  EXPECT_EQ(report["client"]["VersionText"], "v.1.26.1.0 build 546");
  EXPECT_EQ(report["client"]["IsWargaming"], true);
  EXPECT_EQ(report["client"]["Packages"], json::array({"/wot/res/packages/gui-part1.pkg"}));
  EXPECT_EQ(report["client"]["ExeSize"], 0);

  // Categories are in the report even when nothing was found for them, so a script can read these
  // keys without testing for them first.
  for (const char* key : {"ModsFolder", "ResModsFolder", "ExternalMods", "CacheFolder", "UpdatesFiles", "LogFiles",
                          "ScreenshotFiles", "ReplayFiles"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(report.contains(key));
    const json& category = report[key];
    // A key added to the categories fails here until the test is told of it, as does one that goes
    // missing.
    EXPECT_EQ(category.size(), 9u);
    EXPECT_TRUE(category["Found"].is_boolean());
    EXPECT_TRUE(category["Name"].is_string());
    EXPECT_TRUE(category["Folder"].is_string());
    EXPECT_TRUE(category["Files"].is_array());
    EXPECT_TRUE(category["Folders"].is_array());
    EXPECT_TRUE(category["Size"].is_number_integer());
    EXPECT_TRUE(category["Count"].is_number_integer());
    EXPECT_EQ(category["Capped"], false);
    EXPECT_EQ(category["ReadErrors"], json::array());
  }
  // Eight categories, ModifiedPathsXML, result and client make 11.
  EXPECT_EQ(report.size(), 11u);

  const json& mods = report["ModsFolder"];
  EXPECT_EQ(mods["Found"], true);
  EXPECT_EQ(mods["Name"], "\"mods\"-folder");
  EXPECT_EQ(mods["Folder"], "/wot/mods/");
  EXPECT_EQ(mods["Files"], json::array({"/wot/mods/1.26.1.0/a.wotmod", "/wot/mods/1.26.1.0/b.wotmod"}));
  EXPECT_EQ(mods["Folders"], json::array({"/wot/mods/1.26.1.0/", "/wot/mods/"}));
  EXPECT_EQ(mods["Size"], 3072);
  EXPECT_EQ(mods["Count"], 2);
  EXPECT_EQ(report["ReplayFiles"]["Found"], false);

  const json& pathsXml = report["ModifiedPathsXML"];
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(
      pathsXml,
      (json{{"Found", true},
            {"Name", "Modified \"paths.xml\""},
            {"FileName", "/wot/paths.xml"},
            {"Records",
             json::array({{{"Line", 4}, {"External", true}, {"Path", "/wot/ModPack/gui/"}, {"IsFolder", true}}})}}));
}

TEST(ScanReport, SizesBeyondFourGigabytesStayExact) {
  RMods mods;
  // This is 5368709127, which 32 bits would wrap to 1073741831. The LL suffix makes the product
  // 64-bit before it can overflow an int.
  mods.UpdatesFiles.Size = 5LL * 1024 * 1024 * 1024 + 7;
  const json report = json::parse(ScanReportText(MakeScanReport(0, RWOTInfo{}, mods)));
  EXPECT_EQ(report["UpdatesFiles"]["Size"].get<std::int64_t>(), 5LL * 1024 * 1024 * 1024 + 7);
}

TEST(ScanReport, FileNameInAnotherCodePageDoesNotBreakTheReport) {
  RMods mods;
  mods.LogFiles.Files.Add("/wot/\xcb\xee\xe3.log");  // "Лог" in code page 1251
  mods.LogFiles.Files.Add("/wot/python.log");
  std::string text;
  // By default the JSON library throws when it writes a string that is not valid UTF-8, so one
  // such file name could cost the whole report.
  ASSERT_NO_THROW(text = ScanReportText(MakeScanReport(0, RWOTInfo{}, mods)));
  const json report = json::parse(text);
  // Each of the three bad bytes becomes U+FFFD, which is ef bf bd in UTF-8, and the rest of the
  // path stays readable.
  EXPECT_EQ(report["LogFiles"]["Files"][0], "/wot/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.log");
  EXPECT_EQ(report["LogFiles"]["Files"][1], "/wot/python.log");
}

TEST(ScanTreeText, IndentedNodesWithCheckMarksAndLeaves) {
  RMods mods = SmallResult();
  RWOTInfo client;
  client.VersionText = "v.1.26.1.0 build 546";
  RSettingsGlobals selections;
  // With paths.xml off the root is only partly checked, yet its sizes still read 3.00 of 3.00 Kb
  // because paths.xml adds no bytes.
  selections.SelectedPathsXml = false;
  const TScanTree tree = BuildTree(mods, client, selections, kEnglish);

  // Each level is indented by four spaces. File leaves have no mark and show the whole path here,
  // not the shortened caption held by the tree node.
  EXPECT_EQ(RenderTreeText(tree),
            "[~] Client v.1.26.1.0 build 546 (3.00/3.00 Kb)\n"
            "    [x] Internal mods (2 files 3.00 Kb)\n"
            "        [x] \"mods\"-folder (2 files 3.00 Kb)\n"
            "            /wot/mods/1.26.1.0/a.wotmod\n"
            "            /wot/mods/1.26.1.0/b.wotmod\n"
            "    [ ] Modified \"paths.xml\" (1 records)\n"
            "        /wot/ModPack/gui/\n");
  EXPECT_EQ(RenderTreeText(StatusTree("Modifications not identified")), "Modifications not identified\n");
  // A line break or tab inside a name is written as an escape, so one node stays on one line.
  EXPECT_EQ(RenderTreeText(StatusTree("/wot/a\nb\t.log")), "/wot/a\\x0ab\\x09.log\n");
}

// A list the cap cut counts every file, and the report, the tree and the warning say it
// was cut.
TEST(CappedCategory, EveryOutputSaysTheListWasCutAndCountsEveryFile) {
  RMods mods;
  RList& resMods = mods.ResModsFolder;
  resMods.Found = true;
  resMods.Folder = "/wot/res_mods/";
  // The cap is set before the first Add, so f0 and f1 are kept while f2 to f4 are only counted.
  resMods.Files.MaxCount = 2;
  for (int i = 0; i < 5; ++i) resMods.Files.Add("/wot/res_mods/f" + std::to_string(i));
  resMods.Size = 5 * 1024;

  const json report = json::parse(ScanReportText(MakeScanReport(0, RWOTInfo{}, mods)));
  EXPECT_EQ(report["ResModsFolder"]["Capped"], true);
  EXPECT_EQ(report["ResModsFolder"]["Count"], 5);
  EXPECT_EQ(report["ResModsFolder"]["Files"], json::array({"/wot/res_mods/f0", "/wot/res_mods/f1"}));
  EXPECT_EQ(report["ModsFolder"]["Capped"], false);

  RWOTInfo client;
  client.VersionText = "v.1.26.1.0";
  RSettingsGlobals selections;
  const std::string text = RenderTreeText(BuildTree(mods, client, selections, kEnglish));
  // The closing line gives what the list dropped, 5 - 2 = 3.
  EXPECT_NE(text.find("\"res_mods\"-folder (5 files 5.00 Kb) — the list holds the first 2\n"
                      "            /wot/res_mods/f0\n"
                      "            /wot/res_mods/f1\n"
                      "            … and 3 more\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(CapWarning(resMods, kEnglish),
            "The list of \"res_mods\"-folder holds only the first 2 of its 5 files: the count and size take "
            "every file, and a backup or deletion walks the folders again to reach each one.");
  EXPECT_EQ(CapWarning(mods.ModsFolder, kEnglish), "");
}

// A folder that could not be read makes its category incomplete, and every output says so.
TEST(IncompleteCategory, TheReportTheTextTreeAndTheHintNameTheFoldersAndTheReasons) {
  RMods mods = SmallResult();
  mods.ModsFolder.ReadErrors = {{"/wot/mods/locked/", "Permission denied"}};
  const json report = MakeScanReport(0, RWOTInfo{}, mods);
  EXPECT_EQ(report["ModsFolder"]["ReadErrors"],
            json::array({{{"Path", "/wot/mods/locked/"}, {"Error", "Permission denied"}}}));

  RWOTInfo client;
  client.VersionText = "v.1.26.1.0 build 546";
  RSettingsGlobals selections;
  const TScanTree tree = BuildTree(mods, client, selections, kEnglish);
  const std::string text = RenderTreeText(tree);
  // The unreadable folders come straight after the heading, before the files, each with its
  // reason.
  EXPECT_NE(text.find("        [x] \"mods\"-folder (2 files 3.00 Kb) — incomplete\n"
                      "            ! /wot/mods/locked/: Permission denied\n"),
            std::string::npos)
      << text;
  const TScanTreeNode& node = tree.Nodes[tree.NodeOf(ntModsFolder)];
  EXPECT_EQ(IncompleteHint(node, kEnglish),
            "Some folders could not be read, so the count and size are incomplete:\n"
            "/wot/mods/locked/: Permission denied");
  EXPECT_EQ(IncompleteHint(tree.Nodes[tree.NodeOf(ntPathsXml)], kEnglish), "");
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// The bar's figures as the console prints them: every category with bytes, its mark and
// its share of the whole, the selected and total sizes at the end.
TEST(SpaceShares, TheTreesCategoriesWithTheirColoursMarksAndPercentages) {
  RMods mods = SmallResult();
  mods.CacheFolder.Name = "Cache-folder";
  mods.CacheFolder.Found = true;
  mods.CacheFolder.Files.Add("/cache/a");
  // With 3072 bytes of mods and 4096 of replays this makes 8192 in all.
  mods.CacheFolder.Size = 1024;
  mods.ReplayFiles.Found = true;
  mods.ReplayFiles.Files.Add("/wot/replays/a.wotreplay");
  mods.ReplayFiles.Size = 4096;
  RSettingsGlobals selections;  // replays are off by default
  const TScanTree tree = BuildTree(mods, RWOTInfo{}, selections, kEnglish);

  // The Internal mods group is not among the shares: its bytes are those of its children and would
  // count twice.
  const std::vector<RSpaceShare> shares = SpaceShares(tree, selections);
  ASSERT_EQ(shares.size(), 3u);  // paths.xml holds no bytes
  EXPECT_EQ(shares[0].Type, ntModsFolder);
  EXPECT_EQ(shares[0].Color, (RColor{128, 0, 0}));
  EXPECT_EQ(shares[2].Type, ntReplays);
  EXPECT_FALSE(shares[2].Checked);
  // 3072 of 8192 is 37.5%, shown as 38, and 1024 is 12.5%, shown as 13. Each share is rounded by
  // itself, so the line adds up to 101%. The selected part is 3072 + 1024 = 4096 bytes, or 4.00
  // Kb.
  EXPECT_EQ(SpaceSharesLine(tree, selections),
            "Space: [x] \"mods\"-folder 38%, [x] Cache-folder 13%, [ ] Wotreplay-files 50% (4.00/8.00 Kb)");

  RSettingsGlobals none = selections;
  EXPECT_EQ(SpaceSharesLine(StatusTree("Modifications not identified"), none), "");
  // A whole of zero gives 0 instead of a division by zero.
  EXPECT_EQ(PercentOf(1, 0), 0);
  EXPECT_EQ(PercentOf(1, 3), 33);
  EXPECT_EQ(PercentOf(2, 3), 67);
}

}  // namespace
}  // namespace zelvar
