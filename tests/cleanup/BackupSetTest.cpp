// The two rules that choose the backup's categories.
#include "cleanup/BackupSet.h"

#include <gtest/gtest.h>

#include "core/Language.h"
#include "scanner/ScanTree.h"

namespace zelvar {
namespace {

// Checks which categories a backup takes, by the options and by the checked nodes of the scan
// tree. Members writes a set as one line of names in the order of the enumeration, so a single
// comparison shows both a missing and a surplus category. The option rule is also cut down to what
// a deletion removes, and the tree rule to what may be archived at all.
std::string Members(const TBackupSet& set) {
  // Indexed by the value of Category: the names must keep the enumeration's order, and there must
  // be kCategoryCount of them, or the loop reads past the end.
  static const char* const kNames[] = {"mods",    "resmods", "pathsxml",    "external", "cache",
                                       "updates", "logs",    "screenshots", "replays"};
  std::string text;
  for (int i = 0; i < kCategoryCount; ++i)
    if (set.Has(static_cast<Category>(i))) text += std::string(text.empty() ? "" : " ") + kNames[i];
  return text;
}

TEST(BackupSetTest, OptionRule) {
  RSettingsGlobals none;
  none.BackupInternalMods = none.BackupExternalMods = none.BackupGameCache = false;
  none.BackupGameLogs = none.BackupScreenshots = none.BackupReplays = false;
  EXPECT_EQ(Members(BackupSetFromOptions(none)), "");

  RSettingsGlobals internal = none;
  internal.BackupInternalMods = true;  // one option for both mod folders
  EXPECT_EQ(Members(BackupSetFromOptions(internal)), "mods resmods");

  RSettingsGlobals others = none;
  others.BackupExternalMods = others.BackupGameCache = others.BackupGameLogs = true;
  others.BackupScreenshots = others.BackupReplays = true;
  EXPECT_EQ(Members(BackupSetFromOptions(others)), "external cache logs screenshots replays");

  // Before a deletion only what is deleted is archived: --backup-all with --del-cache-folder.
  RSettingsGlobals all = others;
  all.BackupInternalMods = true;
  // Six options are on, but the deletion names the cache alone, so one category is left.
  EXPECT_EQ(Members(BackupSetForDeletion(all, TDeleteSet().Add(DeleteCategory::GameCache))), "cache");
  EXPECT_EQ(Members(BackupSetForDeletion(all, TDeleteSet::All())),
            "mods resmods external cache logs screenshots replays");
  // The limit works the other way too: deleting everything adds nothing that the options left out.
  EXPECT_EQ(Members(BackupSetForDeletion(internal, TDeleteSet::All())), "mods resmods");
}

std::string Archived(const TScanTree& tree) { return Members(CheckedCategories(tree) & ArchivableCategories()); }

TEST(BackupSetTest, CheckedRuleTakesCheckedCategoryNodesOnly) {
  RMods mods;
  // Found lists with one file each, enough for BuildTree to give them nodes.
  for (RList* list : {&mods.ModsFolder, &mods.ResModsFolder, &mods.CacheFolder, &mods.ReplayFiles}) {
    list->Found = true;
    list->Folder = "/c/";
    list->Files.Add("/c/f");
  }
  RWOTInfo client;
  client.ClientPath = "/c/";
  RSettingsGlobals selections;
  selections.SelectedMods = true;
  selections.SelectedResMods = false;
  selections.SelectedGameCache = false;
  selections.SelectedReplays = true;
  selections.SelectedScreenshots = true;  // checked, but the scan found no screenshots: no node
  TScanTree tree = BuildTree(mods, client, selections, kEnglish);
  EXPECT_EQ(Members(CheckedCategories(tree)), "mods replays");
  EXPECT_EQ(Archived(tree), "mods replays");

  // The internal-mods group is partly checked; only its checked child counts.
  ASSERT_EQ(tree.Nodes[static_cast<std::size_t>(tree.NodeOf(ntInternalMods))].State, TCheckState::Partial);
  // Toggle also writes the new state into selections: the tree rebuilt from them further down
  // still has the cache checked.
  tree.Toggle(tree.NodeOf(ntCache), selections);
  EXPECT_EQ(Archived(tree), "mods cache replays");
  EXPECT_EQ(Archived(TScanTree()), "");

  // Checked paths.xml and update downloads are deleted but never archived.
  selections.SelectedPathsXml = selections.SelectedUpdates = true;
  mods.ModifiedPathsXML.Found = true;
  // Any found list will do for the updates, so the replay list is reused.
  mods.UpdatesFiles = mods.ReplayFiles;
  tree = BuildTree(mods, client, selections, kEnglish);
  EXPECT_EQ(Members(CheckedCategories(tree)), "mods pathsxml cache updates replays");
  EXPECT_EQ(Archived(tree), "mods cache replays");
}

}  // namespace
}  // namespace zelvar
