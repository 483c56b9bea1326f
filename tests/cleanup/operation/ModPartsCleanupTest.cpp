// The cleanup of what the tree checks below a category: a stale version folder and a single
// package of the current one, on the demo client updated from 1.25.1.0 to 1.26.1.0, backed up
// with the real 7-Zip library, judged by unzip, deleted and restored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cleanup/BackupPaths.h"
#include "cleanup/BackupRestore.h"
#include "cleanup/CleanupOperation.h"
#include "cleanup/CleanupRequest.h"
#include "cleanup/CleanupTexts.h"
#include "cleanup/FolderRemoval.h"
#include "cleanup/ModPackageReader.h"
#include "client/WOTInfoReader.h"
#include "core/Language.h"
#include "platform/FsPath.h"
#include "scanner/ModInventory.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanTree.h"
#include "tests/support/DemoClientRun.h"
#include "tests/support/ModPackages.h"
#include "tests/support/ShellCommand.h"

namespace zelvar {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

const std::string kStale = "mods/1.25.1.0/";
const std::string kZoom = "mods/1.26.1.0/ru.zoom_1.0.wotmod";

class ModPartsCleanup : public test::TDemoClientRun {
 protected:
  void SetUp() override {
    TDemoClientRun::SetUp();
    c_ = test::MakeUpdatedClient(t, "prefix/drive_c/Games/World_of_Tanks/").Client;
    info_ = GetWOTInfo(Utf8Path(client.ClientDir));
    ASSERT_EQ(info_.ClientPath, c_);
    settings_.ConnectToGameServer = false;
    settings_.DownloadExtendedList = false;
    settings_.SendStatistics = false;
    settings_.BackupEnabled = true;
    // No category checked: only the nodes each test checks go.
    for (std::int32_t type = ntModsFolder; type <= ntReplays; ++type) settings_.*SelectionOf(type) = false;
    scan_ = ScanClient(info_, ScanOptionsFrom(settings_, kEnglish));
    ASSERT_EQ(scan_.Code, scFound);
  }

  // The request the window makes of the tree with these nodes checked, by their paths below
  // the client.
  RCleanupRequest Checked(const std::vector<std::string>& nodes) {
    const RModInventory inventory = InventoryMods(info_, TSevenZipPackageReader(test::SevenZipForTests()), kEnglish);
    TScanTree tree = BuildTree(scan_.Mods, inventory, info_, settings_, kEnglish);
    for (const std::string& node : nodes)
      for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
        if (tree.Nodes[i].Type != ntLeaf && tree.Nodes[i].Path == c_ + node)
          tree.Toggle(static_cast<int>(i), settings_);
    const TCategorySet categories = CheckedCategories(tree);
    RCheckedModParts parts = CheckedModParts(tree);
    RCleanupRequest request =
        CleanupRequestFrom(settings_, info_, RWOTUpdate{}, categories, categories & ArchivableCategories(),
                           {t.Path("bak/parts.zip"), true}, std::move(parts.Folders), std::move(parts.Files));
    request.LibraryPath = test::SevenZipForTests();
    return request;
  }

  RCleanupResult Run(const RCleanupRequest& request) {
    TJobControl job;
    return RunCleanup(scan_.Mods, request, job);
  }

  std::string c_;
  RWOTInfo info_;
  RSettingsGlobals settings_;
  RScanOutcome scan_;
};

TEST_F(ModPartsCleanup, AStaleFolderAndAPackageAreBackedUpDeletedAloneAndRestoredByteForByte) {
  const auto before = test::ModsTreeOf(c_);
  RCleanupRequest request = Checked({kStale, kZoom});
  EXPECT_TRUE(request.Delete.Empty());
  EXPECT_THAT(request.Folders, UnorderedElementsAre(c_ + kStale));
  EXPECT_THAT(request.Files, UnorderedElementsAre(c_ + kZoom));
  const std::int64_t bytes =
      static_cast<std::int64_t>(before.at(kStale + "com.poliroid.battle_results_1.2.0.wotmod").size() +
                                before.at(kStale + "ru.zoom_0.9.wotmod").size() + before.at(kZoom).size());

  // The plan names each, with its files, and counts them in its total.
  const RCleanupPlan plan = PlanCleanup(scan_.Mods, request);
  EXPECT_EQ(plan.Files, 3);
  EXPECT_EQ(plan.Folders, 1);
  EXPECT_EQ(plan.Size, bytes);
  const std::string planText = PlanText(plan, false, kEnglish);
  EXPECT_THAT(planText, HasSubstr("\n  mods/1.25.1.0/: 2 files"));
  EXPECT_THAT(planText, HasSubstr("\n  " + kZoom + ": 1 files"));

  // A dry run counts the same and changes nothing.
  request.DryRun = true;
  const RCleanupResult dry = Run(request);
  ASSERT_TRUE(dry.Backup.Ok) << dry.Backup.Message;
  EXPECT_EQ(dry.BytesFreed, bytes);
  EXPECT_EQ(test::ModsTreeOf(c_), before);

  request.DryRun = false;
  const RCleanupResult result = Run(request);
  ASSERT_TRUE(result.Backup.Ok) << result.Backup.Message;
  ASSERT_TRUE(result.Deleted);
  EXPECT_THAT(result.Deletion.Log.Failed, ::testing::IsEmpty());
  EXPECT_THAT(result.Deletion.Log.Refused, ::testing::IsEmpty());
  EXPECT_EQ(result.Deletion.Log.RemovedFiles(), 3u);
  EXPECT_EQ(result.Deletion.Log.RemovedFolders, 1u);
  EXPECT_EQ(result.BytesFreed, bytes);

  // Only they went; the current folders keep every other file.
  std::map<std::string, std::string> expected = before;
  std::erase_if(expected, [](const auto& entry) { return entry.first.starts_with(kStale) || entry.first == kZoom; });
  EXPECT_EQ(test::ModsTreeOf(c_), expected);

  // The archive holds them under their own paths and nothing else of mods/ or res_mods/.
  const test::RCommandResult listing = test::RunShellCommand("unzip -Z1 " + test::ShellQuoted(result.ArchivePath));
  ASSERT_EQ(listing.ExitCode, 0) << listing.Output;
  std::vector<std::string> mods;
  std::string line;
  for (std::istringstream lines(listing.Output); std::getline(lines, line);) {
    if (!line.starts_with(kClientArchiveFolder) || line.back() == '/') continue;
    const std::string below = line.substr(std::string(kClientArchiveFolder).size());
    if (below.starts_with("mods/") || below.starts_with("res_mods/")) mods.push_back(below);
  }
  EXPECT_THAT(mods, UnorderedElementsAre(kStale + "com.poliroid.battle_results_1.2.0.wotmod",
                                         kStale + "ru.zoom_0.9.wotmod", kZoom));

  RRestoreRequest restore;
  restore.ArchivePath = result.ArchivePath;
  restore.LibraryPath = test::SevenZipForTests();
  restore.Client = info_;
  TJobControl job;
  const RRestoreResult back = RestoreBackup(restore, job);
  ASSERT_TRUE(back.ArchiveOk) << back.Error;
  for (const RRestoreSkip& skip : back.Skipped) ADD_FAILURE() << skip.Path << ": " << skip.Reason;
  EXPECT_EQ(test::ModsTreeOf(c_), before);
}

// Without a backup they go as well, and a folder the game loads never does, whoever asks.
TEST_F(ModPartsCleanup, ALoadedVersionFolderIsRefusedAndTheRestGoesWithoutABackup) {
  const auto before = test::ModsTreeOf(c_);
  RCleanupRequest request = Checked({kZoom});
  request.Backup = false;
  request.Folders = {c_ + "mods/1.26.1.0/", c_ + "res_mods/1.26.1.0", c_ + "mods/", c_ + "res_mods/1.25.1.0/"};

  const RCleanupResult result = Run(request);
  ASSERT_TRUE(result.Deleted);
  std::vector<std::string> refused;
  for (const RRemovalIssue& issue : result.Deletion.Log.Refused) {
    EXPECT_EQ(issue.Reason, kReasonLoadedVersionFolder) << issue.Path;
    refused.push_back(issue.Path);
  }
  EXPECT_THAT(refused, UnorderedElementsAre(c_ + "mods/1.26.1.0/", c_ + "res_mods/1.26.1.0", c_ + "mods/"));
  std::map<std::string, std::string> expected = before;
  std::erase_if(expected, [](const auto& entry) {
    return entry.first.starts_with("res_mods/1.25.1.0/") || entry.first == kZoom;
  });
  EXPECT_EQ(test::ModsTreeOf(c_), expected);
  // The plan never named the refused ones.
  for (const RCleanupPlanLine& planned : PlanCleanup(scan_.Mods, request).Lines)
    EXPECT_TRUE(planned.Name == "res_mods/1.25.1.0/" || planned.Name == kZoom) << planned.Name;
}

}  // namespace
}  // namespace zelvar
