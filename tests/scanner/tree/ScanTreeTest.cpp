/*
 * Checks how BuildTree turns a scan result into a flat list of nodes, and what clicks, looks and
 * hints make of them. NamedMods and Fill prepare the RMods, and Client gives the version for the
 * root caption. Nodes refer to their parent and children by index, and NodeOf finds the index for
 * a type. Toggle changes the tree and the caller's selections together, so the click tests compare
 * both after a sequence. Cases that differ only in data run as parameterised tests.
 */
#include "core/Language.h"
#include "scanner/ScanTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// The size is given, not summed from the files, so a test can choose round totals. The name comes
// in by value, so a caller can pass the list's own Name and the move back into it works on a copy.
// With 0 files the list counts as not found.
void Fill(RList& list, std::string name, int files, std::int64_t size) {
  list.Name = std::move(name);
  for (int i = 0; i < files; ++i) list.Files.Add("/games/wot/" + list.Name + "/file" + std::to_string(i));
  list.Size = size;
  list.Found = files > 0;
}

// Sets names only. A category stays out of the tree until Fill or the test itself marks it found.
RMods NamedMods() {
  RMods mods;
  mods.ModsFolder.Name = "\"mods\"-folder";
  mods.ResModsFolder.Name = "\"res_mods\"-folder";
  mods.ExternalMods.Name = "External mods and files";
  mods.ModifiedPathsXML.Name = "Modified \"paths.xml\"";
  mods.CacheFolder.Name = "Cache-folder";
  mods.UpdatesFiles.Name = "Updates-files";
  mods.LogFiles.Name = "Log, Bak-files";
  mods.ScreenshotFiles.Name = "Screenshots-files";
  mods.ReplayFiles.Name = "Wotreplay-files";
  return mods;
}

RWOTInfo Client() {
  RWOTInfo client;
  client.VersionText = "v.1.26.1.0 build 546";
  return client;
}

// What a node looks like without its leaves: "<parent type>/<type> <caption>".
std::vector<std::string> Outline(const TScanTree& tree) {
  std::vector<std::string> lines;
  for (const TScanTreeNode& node : tree.Nodes) {
    if (node.Type == ntLeaf) continue;
    // -2 marks a node without a parent; 0 would not do, as that is the root's own type.
    const int parentType = node.Parent < 0 ? -2 : tree.Nodes[node.Parent].Type;
    lines.push_back(std::to_string(parentType) + "/" + std::to_string(node.Type) + " " + node.Caption);
  }
  return lines;
}

TEST(ScanTreeBuild, EveryCategoryInItsPlaceWithCountsAndSizes) {
  RMods mods = NamedMods();
  Fill(mods.ModsFolder, mods.ModsFolder.Name, 2, 1024);
  Fill(mods.ResModsFolder, mods.ResModsFolder.Name, 3, 2048);
  Fill(mods.ExternalMods, mods.ExternalMods.Name, 1, 512);
  mods.ModifiedPathsXML.Records = {{3, true, "/games/wot/ModPack/", true}, {7, false, "/games/wot/res/x.pkg", false}};
  mods.ModifiedPathsXML.Found = true;
  Fill(mods.CacheFolder, mods.CacheFolder.Name, 1, 1024);
  Fill(mods.UpdatesFiles, mods.UpdatesFiles.Name, 1, 1024);
  Fill(mods.LogFiles, mods.LogFiles.Name, 1, 1024);
  Fill(mods.ScreenshotFiles, mods.ScreenshotFiles.Name, 1, 1024);
  Fill(mods.ReplayFiles, mods.ReplayFiles.Name, 1, 1024);
  RSettingsGlobals selections;  // screenshots and replays start unselected

  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);

  // The sizes add up to 1024 + 2048 + 512 + 5 * 1024 = 8704 bytes, or 8.50 Kb. Screenshots and
  // replays are off and take 2 Kb away, which leaves 6.50. The group sums its two children, and
  // paths.xml shows a record count in place of a size.
  const std::vector<std::string> expected = {
      "-2/0 Client v.1.26.1.0 build 546 (6.50/8.50 Kb)",
      "0/1 Internal mods (5 files 3.00 Kb)",
      "1/2 \"mods\"-folder (2 files 1.00 Kb)",
      "1/3 \"res_mods\"-folder (3 files 2.00 Kb)",
      "0/4 Modified \"paths.xml\" (2 records)",
      "0/5 External mods and files (1 files 0.50 Kb)",
      "0/6 Cache-folder (1 files 1.00 Kb)",
      "0/7 Updates-files (1 files 1.00 Kb)",
      "0/8 Log, Bak-files (1 files 1.00 Kb)",
      "0/9 Screenshots-files (1 files 1.00 Kb)",
      "0/10 Wotreplay-files (1 files 1.00 Kb)",
  };
  EXPECT_EQ(Outline(tree), expected);
  EXPECT_TRUE(tree.Nodes[0].Expanded);
  for (std::size_t i = 1; i < tree.Nodes.size(); ++i) EXPECT_FALSE(tree.Nodes[i].Expanded) << i;
  EXPECT_EQ(tree.Nodes[0].State, TCheckState::Partial);
  EXPECT_EQ(tree.Nodes[tree.NodeOf(ntScreenshots)].State, TCheckState::Unchecked);
  EXPECT_EQ(tree.Nodes[tree.NodeOf(ntPathsXml)].State, TCheckState::Checked);
  // paths.xml opens to the records its repair takes out, by line.
  std::vector<std::string> records;
  for (int leaf : tree.Nodes[tree.NodeOf(ntPathsXml)].Children) records.push_back(tree.Nodes[leaf].Caption);
  EXPECT_EQ(records,
            (std::vector<std::string>{"/games/wot/ModPack/ (line 4)", "/games/wot/res/x.pkg (line 8, missing)"}));
}

TEST(ScanTreeBuild, ATargetOutsideTheGameWorldIsShownUnderPathsXmlAsKept) {
  RMods mods = NamedMods();
  RXMLRecord outside{3, true, "/home/u/.ssh", true};
  // Outside is set apart from the four values in braces. The record still gets its leaf, in its
  // usual place, but the caption then says that it is kept.
  outside.Outside = true;
  mods.ModifiedPathsXML.Records = {outside, {4, true, "/games/wot/ModPack/", true}};
  mods.ModifiedPathsXML.Found = true;
  RSettingsGlobals selections;

  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);

  const int node = tree.NodeOf(ntPathsXml);
  ASSERT_EQ(tree.Nodes[node].Children.size(), 2u);
  const TScanTreeNode& leaf = tree.Nodes[tree.Nodes[node].Children[0]];
  EXPECT_EQ(leaf.Caption, "/home/u/.ssh (line 4, outside the game's folders: kept)");
  EXPECT_EQ(leaf.State, TCheckState::None);
}

TEST(ScanTreeBuild, OnlyResModsGivesAGroupWithOneChild) {
  RMods mods = NamedMods();
  Fill(mods.ResModsFolder, mods.ResModsFolder.Name, 4, 3 * 1048576);
  mods.ModsFolder.Size = 999;  // not found: counts nowhere
  RSettingsGlobals selections;

  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);

  // The group is there even with a single child, and the 999 bytes reach neither it nor the root.
  const std::vector<std::string> expected = {
      "-2/0 Client v.1.26.1.0 build 546 (3.00/3.00 MB)",
      "0/1 Internal mods (4 files 3.00 MB)",
      "1/3 \"res_mods\"-folder (4 files 3.00 MB)",
  };
  EXPECT_EQ(Outline(tree), expected);
  // NodeOf answers -1 for a type without a node, so the result needs a check before it is used as
  // an index.
  EXPECT_EQ(tree.NodeOf(ntModsFolder), -1);
}

// One file count with the leaves expected for it: 501 files give 500 leaves and a closing leaf
// that names 1 more.
struct LeafCase {
  int files;
  int leaves;
  int more;  // the count the closing leaf names; 0: no closing leaf
};

class ScanTreeLeaves : public testing::TestWithParam<LeafCase> {};

TEST_P(ScanTreeLeaves, FirstFilesBelowTheirFolderThenHowManyMore) {
  const LeafCase c = GetParam();
  RMods mods = NamedMods();
  // Fill adds the files without sizes, so none sorts ahead of another and leaf i matches path i.
  // Their paths begin with the folder set below, so a caption is only the rest, such as "Log,
  // Bak-files/file0".
  Fill(mods.LogFiles, mods.LogFiles.Name, c.files, c.files);
  mods.LogFiles.Folder = "/games/wot/";
  RSettingsGlobals selections;

  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);

  const TScanTreeNode& category = tree.Nodes[tree.NodeOf(ntLogFiles)];
  // This has to stop the test on failure, because the loop below indexes Children and could run
  // past the end.
  ASSERT_EQ(category.Children.size(), static_cast<std::size_t>(c.leaves + (c.more > 0 ? 1 : 0)));
  for (int i = 0; i < c.leaves; ++i) {
    const TScanTreeNode& leaf = tree.Nodes[category.Children[i]];
    EXPECT_EQ(leaf.Path, mods.LogFiles.Files.Paths()[i]);
    EXPECT_EQ(leaf.Caption, mods.LogFiles.Name + "/file" + std::to_string(i));
    EXPECT_EQ(leaf.State, TCheckState::None);
    EXPECT_EQ(leaf.Type, ntLeaf);
  }
  if (c.more > 0) {
    const TScanTreeNode& last = tree.Nodes[category.Children.back()];
    EXPECT_EQ(last.Caption, TextWith(sMoreFiles, kEnglish, {std::to_string(c.more)}));
    // The closing leaf stands for no single file, and its empty path tells it apart from the file
    // leaves.
    EXPECT_TRUE(last.Path.empty());
  }
  EXPECT_NE(category.Caption.find("(" + std::to_string(c.files) + " files "), std::string::npos);
}

// The leaves a cut list shows are the largest files, largest first, each with its size;
// files of one size keep the order the scan found them in.
TEST(ScanTreeLeaves, LargestFilesFirstWithTheirSizes) {
  RMods mods = NamedMods();
  RList& list = mods.ReplayFiles;
  list.Found = true;
  list.Folder = "/games/wot/replays/";
  const int count = kMaxLeavesPerCategory + 20;
  // File 7 is the largest at 5 MB. The others go round 0, 1 and 2 Kb, so files 2, 5, 8 and so on
  // tie at 2 Kb and show the order among equals.
  for (int i = 0; i < count; ++i)
    list.Files.Add(list.Folder + std::to_string(i) + ".wotreplay", i == 7 ? 5 * 1024 * 1024 : (i % 3) * 1024);
  RSettingsGlobals selections;

  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);

  const TScanTreeNode& category = tree.Nodes[tree.NodeOf(ntReplays)];
  ASSERT_EQ(category.Children.size(), static_cast<std::size_t>(kMaxLeavesPerCategory + 1));
  EXPECT_EQ(tree.Nodes[category.Children[0]].Caption, "7.wotreplay (5.00 MB)");
  EXPECT_EQ(tree.Nodes[category.Children[1]].Caption, "2.wotreplay (2.00 Kb)");
  EXPECT_EQ(tree.Nodes[category.Children[2]].Caption, "5.wotreplay (2.00 Kb)");
  EXPECT_EQ(tree.Nodes[category.Children[1]].Path, "/games/wot/replays/2.wotreplay");
  for (int i = 1; i < kMaxLeavesPerCategory; ++i)
    EXPECT_LE(tree.Nodes[category.Children[i]].Size, tree.Nodes[category.Children[i - 1]].Size) << i;
  // The cut leaves out files of the smallest size only.
  EXPECT_EQ(tree.Nodes[category.Children[kMaxLeavesPerCategory - 1]].Size, 0);
  // With a limit of 500 there are 520 files, 174 of them of size 0. The other 346 come first, 154
  // of size 0 fill the list, and 20 are left over.
  EXPECT_EQ(tree.Nodes[category.Children.back()].Caption, TextWith(sMoreFiles, kEnglish, {"20"}));
}

// The folder is cut from a path only when the path starts with it. A shortened caption for a file
// elsewhere would hide where it lies.
TEST(ScanTreeLeafCaptions, AFileOutsideItsCategoryFolderKeepsItsWholePath) {
  RMods mods = NamedMods();
  mods.ExternalMods.Found = true;
  mods.ExternalMods.Folder = "/games/wot/";
  mods.ExternalMods.Files.Add("/home/u/Mods/x.pkg");
  mods.ExternalMods.Files.Add("/games/wot/in/z.pkg");
  RSettingsGlobals selections;
  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);
  std::vector<std::string> captions;
  for (int leaf : tree.Nodes[tree.NodeOf(ntExternalMods)].Children) captions.push_back(tree.Nodes[leaf].Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"/home/u/Mods/x.pkg", "in/z.pkg"}));
}

// 499, 500 and 501 sit around the limit, where an off-by-one would show, and 1201 - 500 = 701
// covers a long cut.
INSTANTIATE_TEST_SUITE_P(Counts, ScanTreeLeaves,
                         testing::Values(LeafCase{1, 1, 0}, LeafCase{499, 499, 0}, LeafCase{500, 500, 0},
                                         LeafCase{501, 500, 1}, LeafCase{1201, 500, 701}),
                         [](const testing::TestParamInfo<LeafCase>& info) {
                           return "Files" + std::to_string(info.param.files);
                         });

// Mods, res_mods, external mods, logs and replays found; cache, updates, screenshots and
// paths.xml not. Sizes in Kb: 1, 2, 4, 8, 16.
RMods ClickMods() {
  // Each size is double the one before, so a selected total points to exactly one set of
  // categories: 14 Kb can only be 2 + 4 + 8.
  RMods mods = NamedMods();
  Fill(mods.ModsFolder, mods.ModsFolder.Name, 1, 1024);
  Fill(mods.ResModsFolder, mods.ResModsFolder.Name, 1, 2048);
  Fill(mods.ExternalMods, mods.ExternalMods.Name, 1, 4096);
  Fill(mods.LogFiles, mods.LogFiles.Name, 2, 8192);
  Fill(mods.ReplayFiles, mods.ReplayFiles.Name, 1, 16384);
  return mods;
}

// A sequence of clicks on a fresh tree, with the check states and the root's sizes expected at the
// end.
struct ClickCase {
  const char* name;
  std::vector<std::int32_t> clicks;  // node types; ntLeaf clicks the first file of the logs
  // States of root, group, mods, res_mods, external, logs, replays: x checked, . unchecked,
  // ~ partly checked.
  const char* states;
  const char* sizes;  // of the root caption
};

// A node without a check box gives '?', which no expected string contains, so it fails the
// comparison.
char Mark(TCheckState state) {
  switch (state) {
    case TCheckState::Checked: return 'x';
    case TCheckState::Unchecked: return '.';
    case TCheckState::Partial: return '~';
    case TCheckState::None: break;
  }
  return '?';
}

class ScanTreeClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(ScanTreeClicks, CascadeSettingsAndRootCaption) {
  const ClickCase& c = GetParam();
  const RMods mods = ClickMods();
  RSettingsGlobals selections;
  selections.SelectedGameCache = true;  // categories without a node keep their settings
  selections.SelectedScreenshots = false;
  TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);

  // The clicks build on one another: Toggle works in place, so a later click meets the states that
  // the earlier one left.
  for (std::int32_t type : c.clicks) {
    const int node = type == ntLeaf ? tree.Nodes[tree.NodeOf(ntLogFiles)].Children[0] : tree.NodeOf(type);
    // Toggle ignores -1, so without this check a click on an absent node would pass unnoticed.
    ASSERT_GE(node, 0);
    tree.Toggle(node, selections);
  }

  // This order gives each character of the states strings its meaning, so a change here means
  // rewriting them in every case.
  const std::int32_t order[] = {ntRoot,         ntInternalMods, ntModsFolder, ntResModsFolder,
                                ntExternalMods, ntLogFiles,     ntReplays};
  std::string states;
  for (std::int32_t type : order) states += Mark(tree.Nodes[tree.NodeOf(type)].State);
  EXPECT_EQ(states, c.states);
  // A category's setting has to be true exactly when its node is checked, or the tree would show
  // something other than what is selected.
  for (std::int32_t type : {ntModsFolder, ntResModsFolder, ntExternalMods, ntLogFiles, ntReplays})
    EXPECT_EQ(selections.*SelectionOf(type), tree.Nodes[tree.NodeOf(type)].State == TCheckState::Checked) << type;
  // Cache and screenshots were not found and have no node. Even a click on the root, which checks
  // every category shown, leaves these two settings alone.
  EXPECT_TRUE(selections.SelectedGameCache);
  EXPECT_FALSE(selections.SelectedScreenshots);
  EXPECT_EQ(tree.Nodes[0].Caption, std::string("Client v.1.26.1.0 build 546 (") + c.sizes + ")");
}

// Replays start off, so the tree begins with 1 + 2 + 4 + 8 = 15 of 31 Kb and a partly checked
// root. A click on a partly checked node checks all below it, and a click on a checked one clears
// it: RootTwice goes from ~ to x to . and ends at 0.00. UncheckMods leaves 14 Kb and a partly
// checked group, and clicking that group brings back 15.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ScanTreeClicks,
    testing::Values(ClickCase{"AsBuilt", {}, "~xxxxx.", "15.00/31.00 Kb"},
                    ClickCase{"UncheckGroup", {ntInternalMods}, "~...xx.", "12.00/31.00 Kb"},
                    ClickCase{"CheckReplays", {ntReplays}, "xxxxxxx", "31.00/31.00 Kb"},
                    ClickCase{"UncheckMods", {ntModsFolder}, "~~.xxx.", "14.00/31.00 Kb"},
                    ClickCase{
                        "UncheckModsThenGroupChecksBoth", {ntModsFolder, ntInternalMods}, "~xxxxx.", "15.00/31.00 Kb"},
                    ClickCase{"UncheckEveryCategory",
                              {ntModsFolder, ntResModsFolder, ntExternalMods, ntLogFiles},
                              ".......",
                              "0.00/31.00 Kb"},
                    ClickCase{"CheckPartialRoot", {ntRoot}, "xxxxxxx", "31.00/31.00 Kb"},
                    ClickCase{"RootTwice", {ntRoot, ntRoot}, ".......", "0.00/31.00 Kb"},
                    ClickCase{"LeafClickChangesNothing", {ntLeaf, ntLeaf}, "~xxxxx.", "15.00/31.00 Kb"}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST(ScanTreeClick, ReportsOnlyTheNodesThatChanged) {
  RSettingsGlobals selections;
  TScanTree tree = BuildTree(ClickMods(), Client(), selections, kEnglish);
  const std::vector<int> changed = tree.Toggle(tree.NodeOf(ntModsFolder), selections);
  // The list holds nodes whose check state changed. The root stays partly checked and is not in
  // it, although its caption goes from 15.00 to 14.00 Kb.
  EXPECT_EQ(changed, (std::vector<int>{tree.NodeOf(ntModsFolder), tree.NodeOf(ntInternalMods)}));
  EXPECT_TRUE(tree.Toggle(tree.Nodes[tree.NodeOf(ntReplays)].Children[0], selections).empty());
  // -1 is what NodeOf gives for an absent type, and the next call uses the index one past the last
  // node. Both change nothing.
  EXPECT_TRUE(tree.Toggle(-1, selections).empty());
  EXPECT_TRUE(tree.Toggle(static_cast<int>(tree.Nodes.size()), selections).empty());
}

TEST(ScanTreeBuild, NothingSelectedLeavesRootUncheckedAndSelectionsAsTheyWere) {
  RSettingsGlobals selections;
  // The category types run without a gap from ntModsFolder to ntReplays, so a plain loop reaches
  // each setting through the member pointer from SelectionOf.
  for (std::int32_t type = ntModsFolder; type <= ntReplays; ++type) selections.*SelectionOf(type) = false;
  // The copy lets the last loop show that building a tree leaves the settings as they were.
  const RSettingsGlobals before = selections;
  const TScanTree tree = BuildTree(ClickMods(), Client(), selections, kEnglish);
  EXPECT_EQ(tree.Nodes[0].State, TCheckState::Unchecked);
  EXPECT_EQ(tree.Nodes[tree.NodeOf(ntInternalMods)].State, TCheckState::Unchecked);
  EXPECT_EQ(tree.Nodes[0].Caption, "Client v.1.26.1.0 build 546 (0.00/31.00 Kb)");
  for (std::int32_t type = ntModsFolder; type <= ntReplays; ++type)
    EXPECT_EQ(selections.*SelectionOf(type), before.*SelectionOf(type)) << type;
}

TEST(ScanTreeStatus, OnePlainNodeThatCannotBeChecked) {
  RSettingsGlobals selections;
  // The message is a single node of type ntLeaf, so like a file leaf it has no check state and a
  // click on it reports no change.
  TScanTree tree = StatusTree("Modifications not identified");
  ASSERT_EQ(tree.Nodes.size(), 1u);
  EXPECT_EQ(tree.Nodes[0].Type, ntLeaf);
  EXPECT_EQ(tree.Nodes[0].State, TCheckState::None);
  EXPECT_TRUE(tree.Toggle(0, selections).empty());
  EXPECT_EQ(tree.Nodes[0].Caption, "Modifications not identified");
}

// The client state decides the root's look, as its four cases show; the other types are tried with
// state 3 only.
struct LookCase {
  std::int32_t type;  // ntLeaf: a file leaf
  int clientState;
  RNodeLook look;
};

class ScanTreeLook : public testing::TestWithParam<LookCase> {};

TEST_P(ScanTreeLook, ColourAndWeightByRule) {
  const LookCase& c = GetParam();
  RMods mods = NamedMods();
  // Every category needs content, or its node would be absent and NodeOf would give -1. Rows with
  // a null List are skipped, and paths.xml gets a record by hand below because it holds records,
  // not files.
  for (const RCategory& category : kCategories)
    if (category.List != nullptr) Fill(mods.*category.List, "c", 1, 1);
  mods.ModifiedPathsXML.Records = {{3, true, "/x/", true}};
  mods.ModifiedPathsXML.Found = true;
  RSettingsGlobals selections;
  const TScanTree tree = BuildTree(mods, Client(), selections, kEnglish);
  const int node = c.type == ntLeaf ? tree.Nodes[tree.NodeOf(ntLogFiles)].Children[0] : tree.NodeOf(c.type);
  EXPECT_EQ(NodeLook(tree, node, c.clientState), c.look);
}

constexpr RNodeLook kPlain{};
constexpr RNodeLook kBold{std::nullopt, true};
constexpr RNodeLook kMaroon{RColor{128, 0, 0}, false};
constexpr RNodeLook kNavy{RColor{0, 0, 128}, false};
constexpr RNodeLook kPurple{RColor{128, 0, 128}, false};
constexpr RNodeLook kGreen{RColor{0, 128, 0}, false};

// The group shares its colour with the mods categories and paths.xml. The root is bold without a
// colour at states 1 and 3, but red at 0 and blue at 2, both without bold.
INSTANTIATE_TEST_SUITE_P(Rule, ScanTreeLook,
                         testing::Values(LookCase{ntRoot, 3, kBold}, LookCase{ntRoot, 1, kBold},
                                         LookCase{ntInternalMods, 3, kMaroon}, LookCase{ntModsFolder, 3, kMaroon},
                                         LookCase{ntResModsFolder, 3, kMaroon}, LookCase{ntPathsXml, 3, kMaroon},
                                         LookCase{ntExternalMods, 3, kNavy}, LookCase{ntCache, 3, kPurple},
                                         LookCase{ntUpdates, 3, kPurple}, LookCase{ntLogFiles, 3, kGreen},
                                         LookCase{ntScreenshots, 3, kGreen}, LookCase{ntReplays, 3, kGreen},
                                         LookCase{ntLeaf, 3, kPlain}, LookCase{ntRoot, 0, {RColor{255, 0, 0}, false}},
                                         LookCase{ntRoot, 2, {RColor{0, 0, 255}, false}}),
                         [](const testing::TestParamInfo<LookCase>& info) {
                           const std::int32_t type = info.param.type;
                           // The root appears with four client states, so the type alone would
                           // give the same name four times, and GoogleTest needs the names in a
                           // suite to differ.
                           return (type == ntLeaf ? std::string("Leaf") : "Type" + std::to_string(type)) + "State" +
                                  std::to_string(info.param.clientState);
                         });

TEST(ScanTreeHint, EachTypeItsOwnTextAndNoneForLeaves) {
  const std::pair<std::int32_t, TextId> hints[] = {{ntRoot, sNodeSummary},       {ntInternalMods, sNodeModsFolders},
                                                   {ntModsFolder, sNodeMods},    {ntResModsFolder, sNodeResMods},
                                                   {ntPathsXml, sNodePathsXml},  {ntExternalMods, sNodeExternalMods},
                                                   {ntCache, sNodeCache},        {ntUpdates, sNodeUpdates},
                                                   {ntLogFiles, sNodeTempFiles}, {ntScreenshots, sNodeScreenshots},
                                                   {ntReplays, sNodeReplays}};
  for (const auto& [type, text] : hints) EXPECT_EQ(HintOf(type), text) << type;
  EXPECT_EQ(HintOf(ntLeaf), std::nullopt);
  // 11 is one past ntReplays, the last category type, so a type outside the range gets no hint.
  EXPECT_EQ(HintOf(11), std::nullopt);
}

TEST(ScanTreeLookStatus, StatusNodesAreRedOrBlue) {
  const TScanTree notFound = StatusTree("Game client not found or corrupted");
  // The status node has type ntLeaf, yet at states 0 and 2 it takes the root's red and blue, not
  // the plain look that a file leaf has at state 3.
  EXPECT_EQ(NodeLook(notFound, 0, 0).Color, (RColor{255, 0, 0}));
  const TScanTree nothing = StatusTree("Modifications not identified");
  EXPECT_EQ(NodeLook(nothing, 0, 2).Color, (RColor{0, 0, 255}));
  EXPECT_EQ(NodeLook(nothing, 1, 2), kPlain);  // no such node
}

}  // namespace
}  // namespace zelvar
