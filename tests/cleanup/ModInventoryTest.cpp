// The mods inventory over packages made by Info-ZIP's zip and read through 7-Zip's real
// library, on a client updated from 1.25.1.0 to 1.26.1.0.
#include "scanner/ModInventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "cleanup/ModPackageReader.h"
#include "core/Language.h"
#include "scanner/FolderWalkers.h"
#include "tests/support/ModPackages.h"

namespace zelvar {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a client folder on disk, lets InventoryMods read it through 7-Zip's library and checks
// the packages, stale version folders, groups of loose res_mods files and warnings it reports.
// Most tests start from MakeUpdatedClient, describe the client with UpdatedClient and look
// packages up through ByFile. InventoryBesideScan is held to the same result as InventoryMods, and
// ResModsGroupOf is also tested alone on plain paths.
const std::string kLibrary = ZELVAR_SEVENZIP_LIB;

RWOTInfo UpdatedClient(const std::string& client) {
  RWOTInfo info;
  info.ClientPath = client;
  info.ModsDir = client + "mods/1.26.1.0";
  info.ResModsDir = client + "res_mods/1.26.1.0";
  return info;
}

// The map points into inventory.Packages, so the inventory must outlive it and stay unchanged; a
// temporary passed here would leave dangling pointers. The key leaves out subfolders, and of two
// packages with the same version folder and file name the later one would win.
std::map<std::string, const RModPackage*> ByFile(const RModInventory& inventory) {
  std::map<std::string, const RModPackage*> out;
  for (const RModPackage& p : inventory.Packages) out[p.VersionFolder + "/" + p.FileName] = &p;
  return out;
}

// GoogleTest makes a new fixture object for each test, so no test sees another's files.
class ModInventory : public ::testing::Test {
 protected:
  test::TempTree tree_;
};

TEST_F(ModInventory, ListsEveryPackageByItsMetaXml) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  const RModInventory inventory =
      InventoryMods(UpdatedClient(client.Client), TSevenZipPackageReader(kLibrary), kEnglish);
  EXPECT_EQ(inventory.CurrentVersion, "1.26.1.0");
  const auto packages = ByFile(inventory);
  // An assertion rather than an expectation: the lookups below use at(), which throws when a key
  // is missing.
  ASSERT_EQ(packages.size(), 11u);

  const RModPackage& results = *packages.at("1.26.1.0/com.poliroid.battle_results_1.3.2.wotmod");
  EXPECT_EQ(results.Meta.Id, "com.poliroid.battle_results");
  EXPECT_EQ(results.Meta.Version, "1.3.2");
  EXPECT_EQ(results.Meta.Name, "Battle Results");
  EXPECT_EQ(results.Meta.Description, "Last battle.");
  EXPECT_TRUE(results.Current && results.Enabled);
  EXPECT_THAT(results.Problem, IsEmpty());
  EXPECT_EQ(results.File, client.Client + "mods/1.26.1.0/com.poliroid.battle_results_1.3.2.wotmod");
  EXPECT_EQ(results.Size, static_cast<std::int64_t>(std::filesystem::file_size(results.File)));

  // The escapes are Cyrillic letters in UTF-8, two bytes each, so these six bytes are a name of
  // three letters.
  EXPECT_EQ(packages.at("1.26.1.0/ru.zoom_1.0.wotmod")->Meta.Name, "\xD0\x97\xD1\x83\xD0\xBC");
  EXPECT_EQ(packages.at("1.26.1.0/ru.zoom_1.0.wotmod")->Meta.Description,
            "\xD0\xA3\xD0\xB2\xD0\xB5\xD0\xBB\xD0\xB8\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5");
  EXPECT_EQ(packages.at("1.26.1.0/me.marc.markers_2.0.wotmod")->Meta.Name,
            "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xBA\xD0\xB5\xD1\x80\xD1\x8B");
  // Markup inside the description stays in the text as written; it is not stripped here.
  EXPECT_EQ(packages.at("1.26.1.0/me.marc.markers_2.0.wotmod")->Meta.Description, "Markers <b>over</b> tanks");
  // A package in a subfolder is loaded too: the game reads the folder recursively.
  EXPECT_EQ(packages.at("1.26.1.0/com.poliroid.battle_results_1.3.0.wotmod")->Meta.Version, "1.3.0");

  // The file name keeps its ".disabled" ending, so the key has it too. Its meta.xml is read all
  // the same, and the player can be told which mod is switched off.
  const RModPackage& disabled = *packages.at("1.26.1.0/net.sixth.sense_1.1.wotmod.disabled");
  EXPECT_FALSE(disabled.Enabled);
  EXPECT_EQ(disabled.Meta.Id, "net.sixth.sense");

  const RModPackage& old = *packages.at("1.25.1.0/ru.zoom_0.9.wotmod");
  EXPECT_FALSE(old.Current);
  EXPECT_EQ(old.Meta.Version, "0.9");
}

TEST_F(ModInventory, ListsUnreadablePackagesByFileNameWithTheReason) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  const auto inventory = InventoryMods(UpdatedClient(client.Client), TSevenZipPackageReader(kLibrary), kEnglish);
  const auto packages = ByFile(inventory);
  const struct {
    const char* File;
    const char* Reason;
  } cases[] = {
      {"1.26.1.0/nometa.wotmod", "no meta.xml"},
      {"1.26.1.0/broken_1.0.wotmod", "meta.xml"},
      {"1.26.1.0/garbage.wotmod", "cannot be read as a ZIP"},
      {"1.26.1.0/packed_1.0.wotmod", "compressed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const RModPackage& p = *packages.at(c.File);
    EXPECT_THAT(p.Problem, HasSubstr(c.Reason));
    // The size is reported even for a package whose contents could not be read.
    EXPECT_GT(p.Size, 0);
  }
  // A meta.xml that cannot be used leaves the Id empty instead of half filled.
  EXPECT_THAT(packages.at("1.26.1.0/broken_1.0.wotmod")->Meta.Id, IsEmpty());
  // Compressed, yet its meta.xml is read: the player learns which mod it is.
  EXPECT_EQ(packages.at("1.26.1.0/packed_1.0.wotmod")->Meta.Id, "net.packed");
}

TEST_F(ModInventory, FindsStaleVersionFoldersOfBothTrees) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  const auto inventory = InventoryMods(UpdatedClient(client.Client), TSevenZipPackageReader(kLibrary), kEnglish);
  // Must stop the test on a wrong count, since both elements are indexed below. The folder of
  // mods/ comes first, that of res_mods/ second.
  ASSERT_EQ(inventory.StaleFolders.size(), 2u);
  const RStaleVersionFolder& mods = inventory.StaleFolders[0];
  EXPECT_EQ(mods.Folder, client.Client + "mods/1.25.1.0/");
  EXPECT_EQ(mods.Version, "1.25.1.0");
  EXPECT_FALSE(mods.ResMods);
  EXPECT_EQ(mods.Files, 2);
  EXPECT_EQ(mods.Size, static_cast<std::int64_t>(
                           std::filesystem::file_size(mods.Folder + "com.poliroid.battle_results_1.2.0.wotmod") +
                           std::filesystem::file_size(mods.Folder + "ru.zoom_0.9.wotmod")));
  const RStaleVersionFolder& res = inventory.StaleFolders[1];
  EXPECT_EQ(res.Folder, client.Client + "res_mods/1.25.1.0/");
  EXPECT_TRUE(res.ResMods);
  EXPECT_EQ(res.Files, 2);
  // Two files, of 2 and 7 bytes.
  EXPECT_EQ(res.Size, 2 + 7);
}

// Walked by the inventory itself, or taken from the scan's list of res_mods/ (which holds
// the stale version folder's files too); a list the cap cut is walked again.
TEST_F(ModInventory, GroupsTheCurrentResModsByTheFoldersModsUse) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  const std::string res = "client/res_mods/1.26.1.0/";
  // The contents are as long as the sizes expected below: "png" is 3 bytes under gui/, "xc" is 2
  // under configs/xvm/ and "r" is 1 for the file at the top, whose group is the empty name.
  tree_.File(res + "gui/maps/icons/a.png", "png");
  tree_.File(res + "configs/xvm/default/battle.xc", "xc");
  tree_.File(res + "readme.txt", "r");
  const auto scanned = [&](std::int32_t cap) {
    RList list;
    // The caps must be set before ScanFolder fills the lists. With a cap of 2 the list cannot hold
    // the files of this client, which Capped() then reports.
    list.Files.MaxCount = list.Folders.MaxCount = cap;
    list.Folder = client.Client + "res_mods/";
    ScanFolder(list.Folder, list.Files, list.Folders, list.Size, StartLink::Refuse);
    return list;
  };
  const RList whole = scanned(1000), capped = scanned(2);
  ASSERT_TRUE(capped.Capped());
  // The cast gives the null pointer the type of the other two; a bare nullptr would keep the
  // braced list from having one element type.
  for (const RList* list : {static_cast<const RList*>(nullptr), &whole, &capped}) {
    const auto inventory =
        InventoryMods(UpdatedClient(client.Client), TSevenZipPackageReader(kLibrary), kEnglish, list);
    EXPECT_EQ(inventory.ResModsVersion, "1.26.1.0");
    // A map, so the comparison does not depend on the order in which the groups are reported.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> groups;
    for (const RResModsGroup& g : inventory.ResModsGroups) groups[g.Folder] = {g.Files, g.Size};
    const std::map<std::string, std::pair<std::int64_t, std::int64_t>> expected = {
        {"", {1, 1}},
        {"configs/xvm/", {1, 2}},
        {"gui/", {1, 3}},
        {"gui/flash/", {1, 3}},
        {"scripts/client/gui/mods/", {1, 10}}};
    EXPECT_EQ(groups, expected) << (list == nullptr ? "walked" : list == &whole ? "whole list" : "capped list");
    EXPECT_EQ(inventory.SafeModeFiles, 0);
  }
}

TEST(ResModsGroupOf, TakesTheSharedPlacesOrElseTheTopFolder) {
  // A shared place matches in any letter case, but the group keeps the path's own spelling:
  // "GUI/Flash/a.swf" gives "GUI/Flash/". A path that stops short of a shared place falls back to
  // its top folder, so "scripts/client/gui/x.pyc" gives "scripts/".
  const std::pair<const char*, const char*> cases[] = {
      {"gui/flash/a.swf", "gui/flash/"},
      {"GUI/Flash/a.swf", "GUI/Flash/"},
      {"gui/maps/a.dds", "gui/"},
      {"scripts/client/gui/mods/mod_x.pyc", "scripts/client/gui/mods/"},
      {"scripts/client/gui/mods/sub/x.pyc", "scripts/client/gui/mods/"},
      {"scripts/client/gui/x.pyc", "scripts/"},
      {"configs/xvm/xvm.xc", "configs/xvm/"},
      {"configs/other.json", "configs/"},
      {"audioww/a.bnk", "audioww/"},
      {"top.txt", ""},
      // The shared place itself as a file name is no folder of it.
      {"gui/flash/", "gui/"},
  };
  for (const auto& [path, group] : cases) EXPECT_EQ(ResModsGroupOf(path), group) << path;
}

TEST_F(ModInventory, OrdersVersionFoldersAsNumbers) {
  // Sorted as text, 1.10.0 would come before 1.9.0; compared part by part as numbers, 9 is less
  // than 10. The folders hold no package, just a text file, and count as stale nonetheless.
  for (const char* v : {"1.9.0", "1.26.1.0", "1.10.0"}) tree_.File(std::string("client/mods/") + v + "/a.txt");
  RWOTInfo info;
  info.ClientPath = tree_.Path("client/");
  info.ModsDir = info.ClientPath + "mods/1.26.1.0";
  const auto inventory = InventoryMods(info, TSevenZipPackageReader(kLibrary), kEnglish);
  ASSERT_EQ(inventory.StaleFolders.size(), 2u);
  EXPECT_EQ(inventory.StaleFolders[0].Version, "1.9.0");
  EXPECT_EQ(inventory.StaleFolders[1].Version, "1.10.0");
}

TEST_F(ModInventory, WithoutAVersionFromPathsXmlNothingIsStale) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  RWOTInfo info;
  info.ClientPath = client.Client;
  const auto inventory = InventoryMods(info, TSevenZipPackageReader(kLibrary), kEnglish);
  EXPECT_THAT(inventory.StaleFolders, IsEmpty());
  for (const RModPackage& p : inventory.Packages) EXPECT_FALSE(p.Current) << p.File;
}

// Read beside a scan, the inventory is the one read after it; a scan that failed wants none,
// and one that threw ends the reading before its exception goes on.
TEST_F(ModInventory, BesideAScanItIsTheSameInventory) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  const RWOTInfo info = UpdatedClient(client.Client);
  const TSevenZipPackageReader reader(kLibrary);
  const RModInventory after = InventoryMods(info, reader, kEnglish);
  // The callback stands for the scan: it reports success and hands over no res_mods list, which
  // leaves the walk to the inventory.
  const RModInventory beside = InventoryBesideScan(info, reader, kEnglish, [] {
    return RScannedForInventory{true, nullptr};
  });
  // Flattens an inventory into lines of text, warnings first, so that two of them compare in one
  // step and a difference is readable in the failure.
  const auto look = [](const RModInventory& inventory) {
    std::vector<std::string> lines = inventory.Warnings;
    for (const RModPackage& p : inventory.Packages)
      lines.push_back(p.File + " " + p.Meta.Id + " " + p.Meta.Version + " " + p.Problem);
    for (const RStaleVersionFolder& f : inventory.StaleFolders)
      lines.push_back(f.Folder + " " + std::to_string(f.Files) + " " + std::to_string(f.Size));
    for (const RResModsGroup& g : inventory.ResModsGroups) lines.push_back(g.Folder + " " + std::to_string(g.Files));
    return lines;
  };
  EXPECT_EQ(look(beside), look(after));
  EXPECT_EQ(beside.CurrentVersion, "1.26.1.0");
  // A default RScannedForInventory means the scan did not succeed.
  EXPECT_THAT(InventoryBesideScan(info, reader, kEnglish, [] { return RScannedForInventory{}; }).Packages, IsEmpty());
  // The return type has to be spelled out: from a body that only throws, the compiler would deduce
  // void.
  EXPECT_THROW(InventoryBesideScan(info, reader, kEnglish,
                                   []() -> RScannedForInventory { throw std::runtime_error("the scan failed"); }),
               std::runtime_error);
}

TEST_F(ModInventory, WarnsOfWhatStandsInEachOthersWay) {
  const test::RUpdatedClient client = test::MakeUpdatedClient(tree_);
  const auto inventory = InventoryMods(UpdatedClient(client.Client), TSevenZipPackageReader(kLibrary), kEnglish);
  // Two versions of one mod in the current folder; the warning names the Id and both versions.
  EXPECT_THAT(inventory.Warnings,
              Contains(AllOf(HasSubstr("com.poliroid.battle_results"), HasSubstr("(1.3.2)"), HasSubstr("(1.3.0)"))));
  // Two different mods that carry the same inner file.
  EXPECT_THAT(inventory.Warnings,
              Contains(AllOf(HasSubstr("ru.zoom_1.0.wotmod"), HasSubstr("me.marc.markers_2.0.wotmod"),
                             HasSubstr("res/gui/maps/vehicle_markers.xml"))));
  // A loose file in res_mods that stands in front of the same file inside a package.
  EXPECT_THAT(inventory.Warnings,
              Contains(AllOf(HasSubstr("res_mods/1.26.1.0 overrides"), HasSubstr("ru.zoom_1.0.wotmod"),
                             HasSubstr("scripts/client/gui/mods/mod_zoom.pyc"))));
  // Disabled and stale packages are not loaded: they stand in no one's way.
  for (const std::string& w : inventory.Warnings) {
    EXPECT_THAT(w, ::testing::Not(HasSubstr("sixth"))) << w;
    EXPECT_THAT(w, ::testing::Not(HasSubstr("1.2.0"))) << w;
  }
  // With the three warnings found above, the count rules out any further one.
  EXPECT_EQ(inventory.Warnings.size(), 3u);
  // Each package carries the warnings that name it, for its own hint.
  const auto packages = ByFile(inventory);
  // Named twice: for the file shared with the markers package and for the script overridden from
  // res_mods. The markers package has only the first of these.
  EXPECT_EQ(packages.at("1.26.1.0/ru.zoom_1.0.wotmod")->Warnings.size(), 2u);
  EXPECT_EQ(packages.at("1.26.1.0/me.marc.markers_2.0.wotmod")->Warnings.size(), 1u);
  EXPECT_EQ(packages.at("1.26.1.0/com.poliroid.battle_results_1.3.0.wotmod")->Warnings,
            packages.at("1.26.1.0/com.poliroid.battle_results_1.3.2.wotmod")->Warnings);
  EXPECT_THAT(packages.at("1.26.1.0/nometa.wotmod")->Warnings, IsEmpty());
}

}  // namespace
}  // namespace zelvar
