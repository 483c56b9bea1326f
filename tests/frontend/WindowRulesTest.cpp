/*
 * Checks the rules that turn what the window knows into what it offers. Most tests fill an
 * RWindowFacts and an RSettingsGlobals, pass both to ActionStates and read back flags, captions
 * and hints. Two further rules are called directly: WhyUnavailable, which gives the reason an
 * option cannot be used in a build, and SummaryActions, which picks what is offered after a run.
 * Each test builds its own facts and settings, so their order does not matter.
 */
#include "frontend/RememberedClient.h"
#include "frontend/WindowRules.h"

#include "client/WOTInfoReader.h"
#include "core/Texts.h"
#include "settings/Globals.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// Delete needs csFound and a checked component; BackupNow needs backups switched on as well. The
// other states refuse both even with something checked, while the caption follows the backup
// setting alone, so a row with nothing found still reads "Delete + Zip".
TEST(WindowRules, DeleteAndBackupNowNeedFoundComponentsWithACheckedOne) {
  struct RCase {
    int State;
    bool Checked;
    bool Backup;
    bool Delete;
    bool BackupNow;
    const char* Caption;
  };
  const RCase cases[] = {
      {csFound, true, true, true, true, "Delete + Zip"},    {csFound, true, false, true, false, "Delete"},
      {csFound, false, true, false, false, "Delete + Zip"}, {csNothingFound, true, true, false, false, "Delete + Zip"},
      {csKnown, true, true, false, false, "Delete + Zip"},  {csNoClient, true, true, false, false, "Delete + Zip"},
  };
  for (const RCase& c : cases) {
    RWindowFacts facts;
    facts.ClientState = c.State;
    facts.AnythingChecked = c.Checked;
    facts.Language = 1;
    RSettingsGlobals settings;
    settings.BackupEnabled = c.Backup;
    const RActionStates a = ActionStates(facts, settings);
    SCOPED_TRACE(std::to_string(c.State) + (c.Checked ? " checked" : "") + (c.Backup ? " backup" : ""));
    EXPECT_EQ(a.Delete, c.Delete);
    EXPECT_EQ(a.BackupNow, c.BackupNow);
    EXPECT_EQ(a.BackupFile, c.Backup);
    EXPECT_EQ(a.DeleteCaption, c.Caption);
  }
  RWindowFacts russian;
  russian.Language = 0;
  // Default settings have backups on, hence the " + Zip" part; only the word before it is
  // translated.
  EXPECT_EQ(ActionStates(russian, RSettingsGlobals{}).DeleteCaption, Text(sDelete, 0) + " + Zip");
  EXPECT_TRUE(ActionStates(russian, RSettingsGlobals{}).RussianFlag);
}

TEST(WindowRules, TheHintsNameTheClientsPublisher) {
  RWindowFacts facts;
  facts.Language = 1;
  facts.Client.IsLesta = true;
  RActionStates a = ActionStates(facts, RSettingsGlobals{});
  EXPECT_NE(a.KeepPreferencesHint.find("MirTankov"), std::string::npos) << a.KeepPreferencesHint;
  EXPECT_NE(a.GameCenterHint.find("Lesta"), std::string::npos);
  // With IsLesta off the general text must come back unaltered, so nothing may carry over from the
  // first call.
  facts.Client.IsLesta = false;
  a = ActionStates(facts, RSettingsGlobals{});
  EXPECT_EQ(a.KeepPreferencesHint, Text(sKeepPreferencesHint, 1));
  EXPECT_NE(a.GameCenterHint.find("closes"), std::string::npos);
}

TEST(WindowRules, TheBuildDecidesTheHomeSiteAndWhatItsOptionsCanDo) {
  RWindowFacts facts;
  EXPECT_FALSE(ActionStates(facts, RSettingsGlobals{}).HomeSite);
  facts.Build.HomePage = "https://example.org/";
  EXPECT_TRUE(ActionStates(facts, RSettingsGlobals{}).HomeSite);

  const RBuildFeatures none;
  EXPECT_EQ(WhyUnavailable(none, &RSettingsGlobals::SendStatistics), sNoStatisticsId);
  EXPECT_EQ(WhyUnavailable(none, &RSettingsGlobals::AutoCheckUpdate), sNoUpdateAddress);
  EXPECT_EQ(WhyUnavailable(none, &RSettingsGlobals::DownloadExtendedList), sNoExtendedListAddress);
  EXPECT_EQ(WhyUnavailable(none, &RSettingsGlobals::ScanOnStartup), std::nullopt);
  const RBuildFeatures full{"UA-1", "https://u/", "https://l/", "https://h/"};
  // Options are passed as pointers to members, so one loop covers all three; with the id and
  // addresses filled in, none has a reason to be unavailable.
  for (bool RSettingsGlobals::*option :
       {&RSettingsGlobals::SendStatistics, &RSettingsGlobals::AutoCheckUpdate, &RSettingsGlobals::DownloadExtendedList})
    EXPECT_EQ(WhyUnavailable(full, option), std::nullopt);
}

TEST(WindowRules, TheBackupFolderItemNeedsBackupsOnAndAnExistingFolder) {
  test::TTempDir dir;
  RWindowFacts facts;
  // Backup.zip itself is never created: the folder around it is what must exist. The "gone" folder
  // below is missing, so the item is refused there.
  facts.BackupFile = (dir.Path() / "Backup.zip").generic_string();
  RSettingsGlobals settings;
  EXPECT_TRUE(ActionStates(facts, settings).OpenBackup);
  settings.BackupEnabled = false;
  EXPECT_FALSE(ActionStates(facts, settings).OpenBackup);
  settings.BackupEnabled = true;
  facts.BackupFile = (dir.Path() / "gone" / "Backup.zip").generic_string();
  EXPECT_FALSE(ActionStates(facts, settings).OpenBackup);
}

// The restore is offered only for an archive that holds what a run deleted.
TEST(WindowRules, TheSummaryOffersTheRestoreOnlyAfterABackedUpDeletion) {
  using A = TSummaryAction;
  struct RCase {
    const char* What;
    bool Archive, BackupOk, Deleted, DryRun;
    std::vector<A> Offered;
  };
  const RCase cases[] = {
      {"backed-up cleanup", true, true, true, false, {A::OpenFolder, A::Restore}},
      {"backup without deletion", true, true, false, false, {A::OpenFolder}},
      {"deletion without backup", false, true, true, false, {}},
      {"dry run", true, true, true, true, {}},
      {"failed backup", true, false, false, false, {}},
  };
  for (const RCase& c : cases) {
    RCleanupResult result;
    result.BackupAsked = c.Archive;
    result.Backup.Ok = c.BackupOk;
    // The path is set whenever a backup was asked for, even in the failed row, so a path alone
    // must not bring up an action.
    if (c.Archive) result.ArchivePath = "/b/Backup_1.zip";
    result.Deleted = c.Deleted;
    EXPECT_EQ(SummaryActions(result, c.DryRun), c.Offered) << c.What;
  }
}

}  // namespace
}  // namespace zelvar
