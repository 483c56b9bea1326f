// The tree's mods nodes as both windows show them: the context menu each offers, their
// hints and looks, and the status line the inventory's warnings and safe mode make.
#include "frontend/NodeHint.h"
#include "frontend/NodeMenu.h"
#include "frontend/StatusLine.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelvar {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The flag current picks the folder in both File and VersionFolder, so the two agree. Enabled does
// not touch the name: a caller that wants a disabled package passes the ".disabled" ending itself.
RModPackage Package(const std::string& file, bool current, bool enabled) {
  RModPackage p;
  p.File = "/c/mods/" + std::string(current ? "1.26.1.0/" : "1.25.1.0/") + file;
  p.FileName = file;
  p.VersionFolder = current ? "1.26.1.0" : "1.25.1.0";
  p.Current = current;
  p.Enabled = enabled;
  p.Meta = {"com.a.zoom", "Zoom", "1.2", "Zooms out further.", ""};
  return p;
}

// A hint as one line, for texts whichever way they were folded.
std::string Unfolded(std::string hint) {
  // Breaks stand where blanks were, so a phrase can be searched for without knowing where the hint
  // was folded.
  std::replace(hint.begin(), hint.end(), '\n', ' ');
  return hint;
}

// The shape the scan gives: the mods folder with its stale group, packages and a file leaf.
class ModNodes : public testing::Test {
 protected:
  // The order of the calls matters. A parent must exist before its children, and the root and the
  // internal mods node get the indexes 0 and 1, which the tests use as plain numbers.
  void SetUp() override {
    Add(-1, ntRoot);
    Add(0, ntInternalMods);
    mods_ = Add(1, ntModsFolder);
    resMods_ = Add(1, ntResModsFolder);
    stale_ = Add(mods_, ntStaleVersionFolder);
    // The path and version are those Package gives when current is false, so the stale package
    // below lies in this folder.
    tree_.Nodes[stale_].StaleFolder = RStaleVersionFolder{"/c/mods/1.25.1.0/", "1.25.1.0", false, 2, 2048};
    stalePackage_ = Add(stale_, ntModPackage);
    tree_.Nodes[stalePackage_].Package = Package("zoom_1.0.wotmod", false, true);
    enabled_ = Add(mods_, ntModPackage);
    tree_.Nodes[enabled_].Package = Package("zoom_1.2.wotmod", true, true);
    disabled_ = Add(mods_, ntModPackage);
    tree_.Nodes[disabled_].Package = Package("zoom_1.2.wotmod.disabled", true, false);
    broken_ = Add(mods_, ntModPackage);
    RModPackage broken = Package("nometa.wotmod", true, true);
    // Without metadata the hint has no id to show, which the hint test relies on; the problem and
    // the warning are then all there is to tell.
    broken.Meta = {};
    broken.Problem = "no meta.xml";
    broken.Warnings = {"res_mods/1.26.1.0 overrides files of the package nometa.wotmod: gui/a.xml"};
    tree_.Nodes[broken_].Package = broken;
    leaf_ = Add(mods_, ntLeaf);
    tree_.Nodes[leaf_].Path = "/c/mods/1.26.1.0/readme.txt";
  }

  // Appends a node and links it both ways, through its Parent and the parent's Children. It
  // returns an index because a later push_back may move the nodes and leave a pointer dangling.
  // The parent -1 marks the root, which has nothing to be linked to.
  int Add(int parent, std::int32_t type) {
    TScanTreeNode node;
    node.Type = type;
    node.Parent = parent;
    node.State = type == ntLeaf ? TCheckState::None : TCheckState::Unchecked;
    tree_.Nodes.push_back(node);
    const int index = static_cast<int>(tree_.Nodes.size()) - 1;
    if (parent >= 0) tree_.Nodes[parent].Children.push_back(index);
    return index;
  }

  // GoogleTest builds a new fixture for each test, so a test may change the tree without affecting
  // the others.
  TScanTree tree_;
  // Indexes into tree_.Nodes, set by SetUp.
  int mods_ = 0, resMods_ = 0, stale_ = 0, stalePackage_ = 0, enabled_ = 0, disabled_ = 0, broken_ = 0, leaf_ = 0;
};

TEST_F(ModNodes, EachNodeOffersWhatAppliesToIt) {
  using enum TControl;
  // The menus are compared as vectors, so the order of the commands counts too. The last two
  // cases, -1 and the node count, lie just outside the tree on either side and must give an empty
  // menu.
  const std::pair<int, std::vector<TControl>> cases[] = {
      {enabled_, {DisableMod}},
      {disabled_, {EnableMod}},
      {broken_, {DisableMod}},
      // The game loads no stale package: what can be done is bringing its folder over.
      {stalePackage_, {CarryOverMods}},
      {stale_, {CarryOverMods}},
      {mods_, {SafeModeOn, SafeModeOff, CarryOverMods}},
      {resMods_, {SafeModeOn, SafeModeOff, CarryOverMods}},
      {0, {}},
      {1, {}},
      {leaf_, {}},
      {-1, {}},
      {static_cast<int>(tree_.Nodes.size()), {}},
  };
  for (const auto& [node, menu] : cases) EXPECT_EQ(NodeMenu(tree_, node), menu) << node;
}

TEST_F(ModNodes, ACommandsNodeNamesThePackageOrTheStaleVersion) {
  EXPECT_EQ(CurrentPackageOf(tree_, enabled_)->File, "/c/mods/1.26.1.0/zoom_1.2.wotmod");
  // A disabled package is still a current one: what counts is the version folder it lies in, not
  // whether the game loads it.
  EXPECT_EQ(CurrentPackageOf(tree_, disabled_)->File, "/c/mods/1.26.1.0/zoom_1.2.wotmod.disabled");
  for (const int other : {stalePackage_, stale_, mods_, leaf_, -1}) EXPECT_EQ(CurrentPackageOf(tree_, other), nullptr);
  EXPECT_EQ(StaleVersionOf(tree_, stale_), "1.25.1.0");
  // A package inside the stale group answers with the version of its folder, so the command works
  // from either node.
  EXPECT_EQ(StaleVersionOf(tree_, stalePackage_), "1.25.1.0");
  // The open menu's argument is no such node: the newest stale folder goes.
  for (const int other : {0, mods_, enabled_, -1}) EXPECT_THAT(StaleVersionOf(tree_, other), IsEmpty());
}

TEST_F(ModNodes, APackagesHintTellsWhatItIsWhereItIsAndWhatIsWrong) {
  // The whole text is compared, which fixes the order of the lines and shows that the package's
  // name, "Zoom", is not among them.
  EXPECT_EQ(NodeHint(tree_.Nodes[enabled_], 1),
            "id: com.a.zoom\nVersion: 1.2\nDescription: Zooms out further.\nFile: /c/mods/1.26.1.0/zoom_1.2.wotmod");
  EXPECT_THAT(NodeHint(tree_.Nodes[disabled_], 1), HasSubstr("\nDisabled: the game does not load it"));
  EXPECT_THAT(Unfolded(NodeHint(tree_.Nodes[stalePackage_], 1)),
              HasSubstr("Lies in the folder mods/1.25.1.0/, which the client no longer loads"));
  const std::string broken = NodeHint(tree_.Nodes[broken_], 1);
  EXPECT_THAT(broken, AllOf(HasSubstr("File: /c/mods/1.26.1.0/nometa.wotmod"), HasSubstr("Problem: no meta.xml"),
                            HasSubstr("res_mods/1.26.1.0 overrides"), Not(HasSubstr("id:"))));
  // A long description is folded, the path is not.
  tree_.Nodes[enabled_].Package->Meta.Description = std::string(50, 'd') + " " + std::string(50, 'e');
  // The path is 88 characters long and holds no blank, and it must come out in one piece; the
  // description of 101 characters breaks at its only blank.
  tree_.Nodes[enabled_].Package->File = "/" + std::string(80, 'p') + ".wotmod";
  EXPECT_THAT(NodeHint(tree_.Nodes[enabled_], 1),
              AllOf(HasSubstr(std::string(50, 'd') + "\n"), HasSubstr("File: /" + std::string(80, 'p'))));
}

TEST_F(ModNodes, AStaleFoldersHintSaysItIsNoLongerLoadedAndOnlyItGoes) {
  EXPECT_THAT(Unfolded(NodeHint(tree_.Nodes[stale_], 0)),
              AllOf(HasSubstr("mods/1.25.1.0/"), HasSubstr("больше не загружает")));
  const std::string hint = NodeHint(tree_.Nodes[stale_], 1);
  EXPECT_THAT(Unfolded(hint), AllOf(HasSubstr("no longer loads"), HasSubstr("deletes only this folder")));
  // The folder's path has the last line to itself, with its separator at the end, so the line can
  // be compared exactly.
  EXPECT_EQ(hint.substr(hint.rfind('\n') + 1), "/c/mods/1.25.1.0/");
}

TEST_F(ModNodes, ADisabledPackageIsGreyedAndOneWithAProblemOrange) {
  // The default look stands for a node with nothing to point out.
  const RNodeLook grey{RColor{128, 128, 128}, false}, orange{RColor{204, 102, 0}, false}, plain{};
  EXPECT_EQ(NodeLook(tree_, disabled_, 3), grey);
  EXPECT_EQ(NodeLook(tree_, broken_, 3), orange);
  EXPECT_EQ(NodeLook(tree_, enabled_, 3), plain);
  // Off the game is off, whatever else is wrong with it.
  tree_.Nodes[disabled_].Package->Problem = "compressed";
  // The same node now has both reasons for a colour, and grey must win over orange.
  EXPECT_EQ(NodeLook(tree_, disabled_, 3), grey);
}

TEST(StatusLine, TheServerSafeModeAndTheCountOfWarningsWithEachInTheHint) {
  // An inventory with nothing to report adds no part and no dot to the caption: it is the server's
  // line alone, or empty.
  RModInventory quiet;
  EXPECT_EQ(StatusLineOf("", quiet, 1).Caption, "");
  EXPECT_EQ(StatusLineOf("Update server unreachable", quiet, 1).Caption, "Update server unreachable");

  RModInventory loud;
  loud.SafeModeFiles = 7;
  loud.Warnings = {"Packages with the same id a.b in mods/1.26.1.0: a_1.wotmod (1), a_2.wotmod (2)",
                   "Packages x.wotmod and y.wotmod carry the same file res/gui/z.xml"};
  const RStatusLine line = StatusLineOf("Update server unreachable", loud, 1);
  EXPECT_EQ(line.Caption, "Update server unreachable · Safe mode is on: 7 files set aside · Mod warnings: 2");
  // One warning a line, each folded.
  EXPECT_EQ(line.Hint,
            "Packages with the same id a.b in mods/1.26.1.0: a_1.wotmod\n(1), a_2.wotmod (2)\n"
            "Packages x.wotmod and y.wotmod carry the same file\nres/gui/z.xml");
  // Without warnings their part of the caption and the hint both go, while safe mode is still
  // reported from the count of files.
  loud.Warnings.clear();
  EXPECT_EQ(StatusLineOf("", loud, 1).Caption, "Safe mode is on: 7 files set aside");
  EXPECT_EQ(StatusLineOf("", loud, 0).Caption, "Безопасный режим включён: убрано 7 файлов");
  EXPECT_THAT(StatusLineOf("", loud, 1).Hint, IsEmpty());
}

}  // namespace
}  // namespace zelvar
