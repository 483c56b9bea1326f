// The components tree with the mods inventory: a client updated from 1.25.1.0 to 1.26.1.0,
// scanned for real, its packages read through 7-Zip's real library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cleanup/ModPackageReader.h"
#include "core/Format.h"
#include "core/Language.h"
#include "scanner/ModInventory.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanTree.h"
#include "tests/scanner/ScanFixture.h"
#include "tests/support/ModPackages.h"

namespace zelvar {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAreArray;

const std::string kLibrary = ZELVAR_SEVENZIP_LIB;

// One character for each state, so that whole outlines and rows of marks can be compared as text.
// None, the state of a node without a check box, falls out of the switch and gives a space.
char Mark(TCheckState state) {
  switch (state) {
    case TCheckState::Checked: return 'x';
    case TCheckState::Unchecked: return '.';
    case TCheckState::Partial: return '~';
    case TCheckState::None: break;
  }
  return ' ';
}

// Scans the client and takes its inventory once in SetUp; each test then builds its trees from
// those same results. A tree takes its first check marks from selections_, and Toggle writes the
// changes back there.
class ModsTree : public ::testing::Test {
 protected:
  // The order matters: MakeClient lays out the basic client, MakeUpdatedClient adds to the same
  // folder, and only then do the scan and the inventory read the disk.
  void SetUp() override {
    client_ = test::MakeClient(tree_);
    test::MakeUpdatedClient(tree_, "client/");
    RSettingsGlobals options;
    options.ConnectToGameServer = false;
    options.DownloadExtendedList = false;
    RScanInputs inputs;
    inputs.HomeFolder = tree_.Path("home/");
    inputs.ExtendedListSource = {};
    scan_ = ScanClient(client_, ScanOptionsFrom(options, kEnglish), inputs);
    // A fatal failure here leaves SetUp before the inventory is taken, and GoogleTest then skips
    // the test body.
    ASSERT_EQ(scan_.Code, scFound);
    inventory_ = InventoryMods(client_, TSevenZipPackageReader(kLibrary), kEnglish);
  }
  // Reads selections_ as it is at the call, so a test that wants other starting marks has to
  // change it first.
  TScanTree Build(unsigned language = kEnglish) {
    return BuildTree(scan_.Mods, inventory_, client_, selections_, language);
  }
  // The size suffix of a caption, measured on the file itself, so the expected texts need no fixed
  // package sizes.
  std::string Size(const std::string& relative) const {
    return " (" + FormatSize(static_cast<std::int64_t>(std::filesystem::file_size(client_.ClientPath + relative))) +
           ")";
  }
  // The subtree below a node, one line a node: indented by depth, its type, its check mark
  // and its caption.
  std::vector<std::string> Outline(const TScanTree& tree, int node, int depth = 0) const {
    std::vector<std::string> lines;
    // Each child is followed at once by its own subtree, one level deeper. The starting node
    // itself is left out, so depth 0 is its children.
    for (int child : tree.Nodes[node].Children) {
      const TScanTreeNode& n = tree.Nodes[child];
      lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(n.Type) + " " +
                      Mark(n.State) + " " + n.Caption);
      for (std::string& line : Outline(tree, child, depth + 1)) lines.push_back(std::move(line));
    }
    return lines;
  }
  // A node by its path below the client (a package, a stale folder), or a category's.
  int Node(const TScanTree& tree, const std::string& which) const {
    if (which == "#mods") return tree.NodeOf(ntModsFolder);
    if (which == "#res_mods") return tree.NodeOf(ntResModsFolder);
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
      if (tree.Nodes[i].Type != ntLeaf && tree.Nodes[i].Path == client_.ClientPath + which) return static_cast<int>(i);
    ADD_FAILURE() << "no node " << which;
    return -1;
  }

  test::TempTree tree_;
  RWOTInfo client_;
  RScanOutcome scan_;
  RModInventory inventory_;
  RSettingsGlobals selections_;
};

// The stale folder comes first, then the packages by name regardless of letter case, then the
// loose files. Versions of one mod stand together, so 1.3.0 precedes 1.3.2 although it lies in a
// subfolder. A package that yields no name, such as garbage.wotmod, shows its file name, and a
// disabled one is listed like the others. In the outline 12 is a stale folder, 11 a package and -1
// a plain file.
TEST_F(ModsTree, PackagesByNameAndVersionAndEachStaleFolderAsAGroup) {
  const TScanTree tree = Build();
  const std::string cur = "mods/1.26.1.0/", old = "mods/1.25.1.0/";
  const std::string staleMods = FormatSize(inventory_.StaleFolders[0].Size);
  // Checked as the selections are by default: the categories with everything below them.
  EXPECT_EQ(Outline(tree, tree.NodeOf(ntModsFolder)),
            (std::vector<std::string>{
                "12 x Left from 1.25.1.0: 2 packages, " + staleMods,
                "  11 x Battle Results 1.2.0" + Size(old + "com.poliroid.battle_results_1.2.0.wotmod"),
                "  11 x Zoom 0.9" + Size(old + "ru.zoom_0.9.wotmod"),
                "11 x Battle Results 1.3.0" + Size(cur + "old/com.poliroid.battle_results_1.3.0.wotmod"),
                "11 x Battle Results 1.3.2" + Size(cur + "com.poliroid.battle_results_1.3.2.wotmod"),
                "11 x broken_1.0.wotmod" + Size(cur + "broken_1.0.wotmod"),
                "11 x garbage.wotmod" + Size(cur + "garbage.wotmod"),
                "11 x nometa.wotmod" + Size(cur + "nometa.wotmod"),
                "11 x Packed 1.0" + Size(cur + "packed_1.0.wotmod"),
                "11 x Sixth Sense 1.1" + Size(cur + "net.sixth.sense_1.1.wotmod.disabled"),
                "11 x \xD0\x97\xD1\x83\xD0\xBC 1.0" + Size(cur + "ru.zoom_1.0.wotmod"),
                "11 x \xD0\x9C\xD0\xB0\xD1\x80\xD0\xBA\xD0\xB5\xD1\x80\xD1\x8B 2.0" +
                    Size(cur + "me.marc.markers_2.0.wotmod"),
                "-1   1.26.1.0/readme.txt" + Size(cur + "readme.txt"),
                "-1   configs/zoom.json" + Size("mods/configs/zoom.json"),
            }));
  // This stale folder holds no packages, so its caption counts files, 2 with 9 bytes together. The
  // files below it are plain leaves without a box, although the group itself has one.
  EXPECT_EQ(Outline(tree, tree.NodeOf(ntResModsFolder)),
            (std::vector<std::string>{
                "12 x Left from 1.25.1.0: 2 files, " + FormatSize(9),
                "  -1   gui/flash/old.swf" + Size("res_mods/1.25.1.0/gui/flash/old.swf"),
                "  -1   configs/xvm/xvm.xc" + Size("res_mods/1.25.1.0/configs/xvm/xvm.xc"),
                "-1   1.26.1.0/scripts/client/gui/mods/mod_zoom.pyc" +
                    Size("res_mods/1.26.1.0/scripts/client/gui/mods/mod_zoom.pyc"),
                "-1   1.26.1.0/gui/flash/loose.swf" + Size("res_mods/1.26.1.0/gui/flash/loose.swf"),
            }));
  // The category's own caption counts every file, as before.
  EXPECT_THAT(tree.Nodes[tree.NodeOf(ntModsFolder)].Caption, HasSubstr("\"mods\"-folder (13 files "));

  // Each node carries what it stands for, for the hint and the deletion.
  const TScanTreeNode& zoom = tree.Nodes[Node(tree, cur + "ru.zoom_1.0.wotmod")];
  // Stops the test here if the node has no package, since the lines below read through it.
  ASSERT_TRUE(zoom.Package.has_value());
  EXPECT_EQ(zoom.Package->Meta.Id, "ru.zoom");
  EXPECT_TRUE(zoom.Package->Current);
  EXPECT_FALSE(tree.Nodes[Node(tree, cur + "net.sixth.sense_1.1.wotmod.disabled")].Package->Enabled);
  // The group is found by its folder path, where old ends in a slash.
  const TScanTreeNode& stale = tree.Nodes[Node(tree, old)];
  ASSERT_TRUE(stale.StaleFolder.has_value());
  EXPECT_EQ(stale.StaleFolder->Version, "1.25.1.0");
  EXPECT_EQ(stale.Size, inventory_.StaleFolders[0].Size);

  // Builds a second tree from the same scan in another language. Nodes are looked up by path and
  // not by caption, so the same lookups work in it.
  const TScanTree russian = Build(kRussian);
  EXPECT_EQ(russian.Nodes[Node(russian, old)].Caption,
            "Осталось от 1.25.1.0 — пакетов: 2, " + FormatSize(inventory_.StaleFolders[0].Size));
  EXPECT_EQ(russian.Nodes[Node(russian, "res_mods/1.25.1.0/")].Caption,
            "Осталось от 1.25.1.0 — файлов: 2, " + FormatSize(9));
}

TEST_F(ModsTree, WithoutAnInventoryEveryFileIsALeafAsBefore) {
  const TScanTree tree = BuildTree(scan_.Mods, client_, selections_, kEnglish);
  const TScanTreeNode& mods = tree.Nodes[tree.NodeOf(ntModsFolder)];
  // The 2 stale packages, 9 current ones and 2 loose files, all directly below the category.
  EXPECT_EQ(mods.Children.size(), 13u);
  for (int child : mods.Children) EXPECT_EQ(tree.Nodes[child].Type, ntLeaf);
}

// A sequence of clicks and the state expected after it. The marks are read by position: "~~x..."
// means that mods and its stale group are partly checked, the group's first package is checked,
// and the current zoom, res_mods and its stale group are not.
struct ClickCase {
  const char* name;
  std::vector<std::string> clicks;  // node paths below the client, or "#mods", "#res_mods"
  // Marks of mods, its stale group, the stale group's first package, the current zoom,
  // res_mods, its stale group: x checked, . unchecked, ~ partly checked.
  const char* marks;
  std::vector<std::string> folders;  // CheckedModParts, below the client
  // Packages that are checked singly, below the client. One that goes with its whole stale folder
  // is not repeated here.
  std::vector<std::string> files;
};

class ModsTreeClicks : public ModsTree, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ModsTreeClicks, CascadePartialCategoriesAndWhatGoesOnItsOwn) {
  const ClickCase& c = GetParam();
  // Both categories are switched off before the tree is built, so every case starts with all six
  // marks unchecked.
  selections_.SelectedMods = false;
  selections_.SelectedResMods = false;
  TScanTree tree = Build();
  // Clicks are applied in order, each to the marks the previous one left, so naming the same node
  // twice checks and unchecks it.
  for (const std::string& click : c.clicks) tree.Toggle(Node(tree, click), selections_);

  // Six characters in a fixed order that ClickCase::marks shares. The checks below use position 0
  // for mods and position 4 for res_mods.
  std::string marks;
  for (const char* which : {"#mods", "mods/1.25.1.0/", "mods/1.25.1.0/com.poliroid.battle_results_1.2.0.wotmod",
                            "mods/1.26.1.0/ru.zoom_1.0.wotmod", "#res_mods", "res_mods/1.25.1.0/"})
    marks += Mark(tree.Nodes[Node(tree, which)].State);
  EXPECT_EQ(marks, c.marks);

  // Lists parts only of a category that is not wholly checked. After "xxxx.." both lists are
  // empty, because the category itself covers everything below it.
  const RCheckedModParts parts = CheckedModParts(tree);
  std::vector<std::string> folders, files;
  for (const std::string& f : c.folders) folders.push_back(client_.ClientPath + f);
  for (const std::string& f : c.files) files.push_back(client_.ClientPath + f);
  EXPECT_THAT(parts.Folders, UnorderedElementsAreArray(folders));
  EXPECT_THAT(parts.Files, UnorderedElementsAreArray(files));
  // A category goes whole only when it is wholly checked; its selection says the same.
  const TCategorySet categories = CheckedCategories(tree);
  EXPECT_EQ(categories.Has(Category::Mods), c.marks[0] == 'x');
  EXPECT_EQ(selections_.SelectedMods, c.marks[0] == 'x');
  EXPECT_EQ(categories.Has(Category::ResMods), c.marks[4] == 'x');
  EXPECT_EQ(selections_.SelectedResMods, c.marks[4] == 'x');

  // The root caption counts what is checked, whole categories or parts.
  std::int64_t selected = 0;
  // Works out the expected total independently of the tree. Nodes without a selection of their
  // own, for which SelectionOf gives null, are passed over here; checked packages and stale
  // folders are added below. Nothing counts twice, since a selected category yields no parts.
  for (const TScanTreeNode& node : tree.Nodes)
    if (bool RSettingsGlobals::*selection = SelectionOf(node.Type); selection != nullptr && selections_.*selection)
      selected += node.Size;
  // The parts carry full paths, so the client's path is cut off before the node is looked up.
  for (const std::string& f : parts.Folders)
    selected += tree.Nodes[Node(tree, f.substr(client_.ClientPath.size()))].Size;
  for (const std::string& f : parts.Files) selected += tree.Nodes[Node(tree, f.substr(client_.ClientPath.size()))].Size;
  EXPECT_EQ(tree.SelectedSize(selections_), selected);
}

// This and kOldZoom are all the packages of the stale mods folder, so checking both amounts to
// checking the folder itself.
const std::string kOldResults = "mods/1.25.1.0/com.poliroid.battle_results_1.2.0.wotmod";
const std::string kOldZoom = "mods/1.25.1.0/ru.zoom_0.9.wotmod";
const std::string kZoom = "mods/1.26.1.0/ru.zoom_1.0.wotmod";
const std::string kMarkers = "mods/1.26.1.0/me.marc.markers_2.0.wotmod";

// The way to a state matters, not only the boxes checked at the end. Clicking #mods and then kZoom
// twice leaves the category whole again, while checking each box one by one leaves it partial.
// When the stale folder and kMarkers are taken out of a checked category, the 8 other current
// packages are listed singly, and the loose files are no longer included.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ModsTreeClicks,
    ::testing::Values(
        ClickCase{"AsBuiltWithTheCategoriesOff", {}, "......", {}, {}},
        ClickCase{"StaleModsFolder", {"mods/1.25.1.0/"}, "~xx...", {"mods/1.25.1.0/"}, {}},
        ClickCase{"StaleResModsFolder", {"res_mods/1.25.1.0/"}, "....~x", {"res_mods/1.25.1.0/"}, {}},
        ClickCase{"OneCurrentPackage", {kZoom}, "~..x..", {}, {kZoom}},
        ClickCase{"OnePackageOfAStaleFolder", {kOldResults}, "~~x...", {}, {kOldResults}},
        ClickCase{"EveryPackageOfAStaleFolderIsTheFolder", {kOldResults, kOldZoom}, "~xx...", {"mods/1.25.1.0/"}, {}},
        ClickCase{"StaleFolderAndAPackage",
                  {"mods/1.25.1.0/", kZoom, "res_mods/1.25.1.0/"},
                  "~xxx~x",
                  {"mods/1.25.1.0/", "res_mods/1.25.1.0/"},
                  {kZoom}},
        ClickCase{"TheCategoryOverPartsTakesThemAll", {"mods/1.25.1.0/", kZoom, "#mods"}, "xxxx..", {}, {}},
        ClickCase{"UncheckingAPartOfACheckedCategory",
                  {"#mods", "mods/1.25.1.0/", kMarkers},
                  "~..x..",
                  {},
                  {"mods/1.26.1.0/com.poliroid.battle_results_1.3.2.wotmod",
                   "mods/1.26.1.0/old/com.poliroid.battle_results_1.3.0.wotmod", "mods/1.26.1.0/broken_1.0.wotmod",
                   "mods/1.26.1.0/garbage.wotmod", "mods/1.26.1.0/nometa.wotmod", "mods/1.26.1.0/packed_1.0.wotmod",
                   "mods/1.26.1.0/net.sixth.sense_1.1.wotmod.disabled", kZoom}},
        ClickCase{"UncheckingTheLastPartLeavesNothing", {kZoom, kZoom}, "......", {}, {}},
        ClickCase{"ACheckedCategoryGivenBackItsPartIsWholeAgain", {"#mods", kZoom, kZoom}, "xxxx..", {}, {}},
        // The files beside the packages have no box: checking every box does not take them.
        ClickCase{"EveryBoxOfACategoryIsNotTheCategory",
                  {"mods/1.25.1.0/", "mods/1.26.1.0/com.poliroid.battle_results_1.3.2.wotmod",
                   "mods/1.26.1.0/old/com.poliroid.battle_results_1.3.0.wotmod", "mods/1.26.1.0/broken_1.0.wotmod",
                   "mods/1.26.1.0/garbage.wotmod", "mods/1.26.1.0/nometa.wotmod", "mods/1.26.1.0/packed_1.0.wotmod",
                   "mods/1.26.1.0/net.sixth.sense_1.1.wotmod.disabled", kZoom, kMarkers},
                  "~xxx..",
                  {"mods/1.25.1.0/"},
                  {"mods/1.26.1.0/com.poliroid.battle_results_1.3.2.wotmod",
                   "mods/1.26.1.0/old/com.poliroid.battle_results_1.3.0.wotmod", "mods/1.26.1.0/broken_1.0.wotmod",
                   "mods/1.26.1.0/garbage.wotmod", "mods/1.26.1.0/nometa.wotmod", "mods/1.26.1.0/packed_1.0.wotmod",
                   "mods/1.26.1.0/net.sixth.sense_1.1.wotmod.disabled", kZoom, kMarkers}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Hundreds of packages: a node shows at most the cap, packages first, and says how many more.
TEST(ModsTreeCap, PackagesAndFilesShareTheCapOfTheirNode) {
  RMods mods;
  // A reference into mods, so filling list fills the category that BuildTree reads.
  RList& list = mods.ModsFolder;
  list.Found = true;
  list.Folder = "/games/wot/mods/";
  RModInventory inventory;
  // 40 packages over the cap, so packages alone already overflow the node.
  const int packages = kMaxLeavesPerCategory + 40;
  for (int i = 0; i < packages; ++i) {
    RModPackage p;
    // Counting from 1000 keeps the numbers at four digits, so sorting by name gives the same order
    // as counting.
    p.File = list.Folder + "1.26.1.0/p" + std::to_string(1000 + i) + ".wotmod";
    p.FileName = p.File.substr(p.File.rfind('/') + 1);
    p.Meta.Name = "Mod " + std::to_string(1000 + i);
    p.Size = 10;
    p.Current = true;
    inventory.Packages.push_back(p);
    // The category's file list holds the packages too, as a scan's does. The tree must recognise
    // them by path and not show or count them a second time as plain files.
    list.Files.Add(p.File, p.Size);
  }
  // Loose files a hundred times larger than a package, which must still not displace packages from
  // the visible nodes.
  for (int i = 0; i < 5; ++i) list.Files.Add(list.Folder + "1.26.1.0/f" + std::to_string(i) + ".txt", 1000);
  list.Size = packages * 10 + 5 * 1000;
  RSettingsGlobals selections;

  const TScanTree tree = BuildTree(mods, inventory, RWOTInfo{}, selections, kEnglish);
  const TScanTreeNode& category = tree.Nodes[tree.NodeOf(ntModsFolder)];
  // The cap counts packages and files together; the one node beyond it is the line that says how
  // many more there are.
  ASSERT_EQ(category.Children.size(), static_cast<std::size_t>(kMaxLeavesPerCategory + 1));
  // 10 bytes are 0.0098 Kb, shown as 0.01. The package has no version set, so the caption is just
  // name and size.
  EXPECT_EQ(tree.Nodes[category.Children[0]].Caption, "Mod 1000 (0.01 Kb)");
  EXPECT_EQ(tree.Nodes[category.Children[kMaxLeavesPerCategory - 1]].Type, ntModPackage);
  // 40 packages over the cap and the 5 loose files make 45.
  EXPECT_EQ(tree.Nodes[category.Children.back()].Caption, TextWith(sMoreFiles, kEnglish, {"45"}));
}

}  // namespace
}  // namespace zelvar
