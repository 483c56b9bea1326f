/*
 * Runs DeleteComponents on a temporary Wine prefix and checks what is left on disk, what the log
 * says and which statistics were sent. SetUp creates the files and fills the matching scan result.
 * A test then changes the settings, the server's answer or the lists and calls Delete, which turns
 * them into options. The categories run in a fixed order and share one result, so an error or a
 * stop in one leaves the later ones untouched. The lists are not rescanned between two calls in
 * one test.
 */
#include "cleanup/DeleteComponents.h"

#include "cleanup/CleanupOperation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Statistics.h"
#include "integrity/WOTUpdate.h"
#include "settings/Globals.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/RecordingSender.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::TempTree;

namespace fs = std::filesystem;

// A small client with one file or two in every category, and the scan result that
// describes it (filled by hand: the deletion must not depend on the scanner).
class DeleteTest : public ::testing::Test {
 protected:
  // Builds disk and scan result together: each file a list names is created by the same call that
  // adds it. The executable and ext/keep.txt are on disk only, as things the deletion must leave.
  void SetUp() override {
    SetStatisticsSender(&sender);
    // ClientPath ends in a slash, so names can be appended to it directly. ClientDir is the same
    // folder without one.
    client.ClientPath = t.Folder("pfx/drive_c/WoT");
    client.ClientDir = t.Path("pfx/drive_c/WoT");
    client.WinePrefix = t.Path("pfx/");
    client.ModsPath = client.ClientPath + "mods/1.26.1.0/";
    client.ResModsPath = client.ClientPath + "res_mods/1.26.1.0/";
    t.File("pfx/drive_c/WoT/WorldOfTanks.exe");
    roaming = t.Folder("pfx/drive_c/users/u/AppData/Roaming");
    // These are the drive links Wine keeps: c: leads to the prefix's own drive_c through a
    // relative target, z: to the root of the file system.
    fs::create_directory_symlink("../drive_c", t.Folder("pfx/dosdevices") + "c:");
    fs::create_directory_symlink("/", t.Path("pfx/dosdevices/z:"));

    List(mods.ModsFolder, "pfx/drive_c/WoT/mods/", {"mods/1.26.1.0/a.wotmod", "mods/1.26.1.0/b.wotmod"});
    List(mods.ResModsFolder, "pfx/drive_c/WoT/res_mods/", {"res_mods/1.26.1.0/gui/x.swf"});
    List(mods.LogFiles, "pfx/drive_c/WoT/", {"python.log", "logs/old.log"});
    // The main folder of this list is the client itself, which has to survive. The logs folder is
    // therefore named separately as one that may go, and the replays below are handled the same
    // way.
    mods.LogFiles.Folders.Add(client.ClientPath + "logs/");
    List(mods.ReplayFiles, "pfx/drive_c/WoT/", {"replays/r1.wotreplay"});
    mods.ReplayFiles.Folders.Add(client.ClientPath + "replays/");
    List(mods.ScreenshotFiles, "pfx/drive_c/WoT/screenshots/", {"screenshots/s.png"});
    List(mods.UpdatesFiles, "pfx/drive_c/WoT/Updates/", {"Updates/patch.wgpkg"});

    const std::string cache = "pfx/drive_c/users/u/AppData/Roaming/Wargaming.net/WorldOfTanks/";
    mods.CacheFolder.Found = true;
    mods.CacheFolder.Folder = t.Path(cache);
    client.PreferencesXML = t.Path(cache + "preferences.xml");
    // The capitals in the second name, and its place in a subfolder, check that preferences are
    // recognised in any letter case and at any depth.
    for (const char* f : {"preferences.xml", "sub/PREFERENCES_CT.xml", "xvm/tokens/t.dat", "dossier_cache/d.dat"})
      mods.CacheFolder.Files.Add(t.File(cache + f));
    // Children come before their parents, and the empty name, the cache folder itself, comes last.
    // A folder can only be removed once it is empty.
    for (const char* d : {"sub/", "xvm/tokens/", "xvm/", "dossier_cache/", ""})
      mods.CacheFolder.Folders.Add(t.Path(cache + d));

    mods.ExternalMods.Found = true;
    mods.ExternalMods.Files.Add(t.File("pfx/drive_c/ext/pack/deep/e.pkg"));
    mods.ExternalMods.Folders.Add(t.Path("pfx/drive_c/ext/pack/deep/"));
    // The parent ext is not listed, and keep.txt in it shows that removal ends at pack.
    mods.ExternalMods.Folders.Add(t.Path("pfx/drive_c/ext/pack/"));
    t.File("pfx/drive_c/ext/keep.txt");

    PathsXml();
  }
  // The sender is a member and is destroyed with the fixture, so the global pointer to it is
  // cleared first.
  void TearDown() override { SetStatisticsSender(nullptr); }

  // The folder is relative to the tree but the files are relative to the client, so the folder can
  // be a parent of the files or a place above them.
  void List(RList& list, const std::string& folder, std::initializer_list<const char*> files) {
    list.Found = true;
    list.Folder = t.Path(folder);
    for (const char* f : files) list.Files.Add(t.File(std::string("pfx/drive_c/WoT/") + f));
  }

  void PathsXml() {
    RPathsXML& p = mods.ModifiedPathsXML;
    p.Found = true;
    p.FileName = t.File("pfx/drive_c/WoT/paths.xml", "old");
    p.Lines = {"<root>",
               "<Path>./res_mods/1.26.1.0</Path>",
               "<Path>/elsewhere/mods</Path>",
               "<Path>./missing</Path>",
               "<Path>./existing</Path>",
               "</root>"};
    // This folder is the only thing that sets ./existing apart from ./missing. Without it both
    // lines would be dropped as dead.
    t.Folder("pfx/drive_c/WoT/existing");
    p.Records = {{2, true, t.Path("pfx/drive_c/ext/pack"), true},
                 {3, false, client.ClientPath + "missing", true},
                 {4, false, client.ClientPath + "existing", true}};
  }

  // Works on the fixture's own lists, so a second call sees the same names even though the first
  // has removed the files.
  RDeleteResult Delete(const TDeleteSet& include, bool dryRun = false) {
    // The choices a caller reads from its settings and the server's answer at its edge.
    RDeleteOptions options;
    options.RoamingAppData = roaming;
    options.DryRun = dryRun;
    options.SendStatistics = settings.SendStatistics;
    options.KeepPreferences = settings.KeepPreferences;
    options.KeepXVMTokens = settings.KeepXVMTokens;
    options.ServerPathsXml = ServerRepairText(server, settings.ConnectToGameServer);
    return DeleteComponents(mods, client, include, options);
  }

  TempTree t;
  RWOTInfo client;
  RMods mods;
  std::string roaming;
  RSettingsGlobals settings;
  RWOTUpdate server;  // no answer unless a test gives one
  test::RecordingSender sender;
};

TEST_F(DeleteTest, DeletesOnlyTheIncludedCategoriesAndRecreatesTheVersionedFolders) {
  RDeleteResult r = Delete(TDeleteSet().Add(DeleteCategory::Mods).Add(DeleteCategory::GameLogs));
  ASSERT_FALSE(r.Error) << r.Message;
  EXPECT_TRUE(fs::is_directory(client.ModsPath));
  // The category removes the whole mods folder, so an empty versioned folder shows that it was
  // made again afterwards.
  EXPECT_TRUE(fs::is_empty(client.ModsPath));
  EXPECT_FALSE(t.Exists("pfx/drive_c/WoT/python.log"));
  EXPECT_FALSE(t.Exists("pfx/drive_c/WoT/logs"));
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/res_mods/1.26.1.0/gui/x.swf"));
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/replays/r1.wotreplay"));
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/WorldOfTanks.exe"));
  EXPECT_EQ(t.Read("pfx/drive_c/WoT/paths.xml"), "old");
  // The number at the end is the count of files: a.wotmod and b.wotmod for the mods, python.log
  // and logs/old.log for the logs.
  EXPECT_EQ(sender.hits, (std::vector<std::string>{"event Internal-mods.Mods/Delete//2", "event Logs WOT/Delete//2"}));
}

TEST_F(DeleteTest, EverythingIncludedLeavesTheClientItsExecutableAndTheRoamingFolder) {
  // With either option on, spared files would remain in the cache folder and it could not go.
  settings.KeepPreferences = settings.KeepXVMTokens = false;
  RDeleteResult r = Delete(TDeleteSet::All());
  ASSERT_FALSE(r.Error) << r.Message;
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/WorldOfTanks.exe"));
  EXPECT_TRUE(fs::is_directory(client.ModsPath));
  EXPECT_TRUE(fs::is_directory(client.ResModsPath));
  for (const char* gone : {"pfx/drive_c/WoT/Updates", "pfx/drive_c/WoT/screenshots", "pfx/drive_c/WoT/replays",
                           "pfx/drive_c/users/u/AppData/Roaming/Wargaming.net/WorldOfTanks", "pfx/drive_c/ext/pack"})
    EXPECT_FALSE(t.Exists(gone)) << gone;
  EXPECT_TRUE(t.Exists("pfx/drive_c/users/u/AppData/Roaming"));
  EXPECT_TRUE(t.Exists("pfx/drive_c/ext/keep.txt"));
  EXPECT_TRUE(r.Log.Failed.empty());
}

TEST_F(DeleteTest, KeepOptionSparesPreferencesAndXvmTokensInTheCache) {
  settings.KeepPreferences = true;
  settings.KeepXVMTokens = false;
  Delete(TDeleteSet().Add(DeleteCategory::GameCache));
  const std::string cache = "pfx/drive_c/users/u/AppData/Roaming/Wargaming.net/WorldOfTanks/";
  EXPECT_TRUE(t.Exists(cache + "preferences.xml"));
  EXPECT_TRUE(t.Exists(cache + "sub/PREFERENCES_CT.xml"));
  EXPECT_FALSE(t.Exists(cache + "xvm"));
  EXPECT_FALSE(t.Exists(cache + "dossier_cache"));

  settings.KeepXVMTokens = true;
  // The first run deleted the token, so it is written again. The list still names it from SetUp.
  t.File(cache + "xvm/tokens/t.dat");
  Delete(TDeleteSet().Add(DeleteCategory::GameCache));
  EXPECT_TRUE(t.Exists(cache + "xvm/tokens/t.dat"));
}

TEST_F(DeleteTest, PathsXmlLosesForeignAndDeadRecordsLineByLine) {
  // What a run killed while writing it left: gone with the repair; a running one's stays.
  const std::string dead = "pfx/drive_c/WoT/.paths.xml.zelvar-" + std::to_string(test::EndedProcessId()) + "-0.tmp";
  t.File(dead, "<half");
  // Process 1 is running on any Linux system, so the number in this name marks a file still in
  // use, unlike the ended process's number above.
  t.File("pfx/drive_c/WoT/.paths.xml.zelvar-1-0.tmp", "<being written");
  RDeleteResult r = Delete(TDeleteSet().Add(DeleteCategory::PathsXml));
  ASSERT_FALSE(r.Error) << r.Message;
  EXPECT_FALSE(t.Exists(dead));
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/.paths.xml.zelvar-1-0.tmp"));
  EXPECT_EQ(t.Read("pfx/drive_c/WoT/paths.xml"),
            "<root>\r\n<Path>./res_mods/1.26.1.0</Path>\r\n<Path>./existing</Path>\r\n</root>\r\n");
}

TEST_F(DeleteTest, PathsXmlBecomesTheServersCopyWhenItMayBeUsed) {
  server.Error = false;
  server.ServerPathsXML = "<root>server</root>";
  Delete(TDeleteSet().Add(DeleteCategory::PathsXml));
  // The server's text replaces the file as a whole, with a line feed added, and the records play
  // no part.
  EXPECT_EQ(t.Read("pfx/drive_c/WoT/paths.xml"), "<root>server</root>\n");

  // The server's answer is still set but may not be used now. The text is built again from the
  // lines in memory, not from the server's copy that the first call left on disk.
  settings.ConnectToGameServer = false;
  Delete(TDeleteSet().Add(DeleteCategory::PathsXml));
  EXPECT_NE(t.Read("pfx/drive_c/WoT/paths.xml").find("./existing"), std::string::npos);
}

TEST_F(DeleteTest, ReadOnlyPathsXmlEndsTheSequenceBeforeTheLaterCategories) {
  // Without write permission the repair must fail, name the file and leave its old content.
  fs::permissions(mods.ModifiedPathsXML.FileName, fs::perms::owner_read | fs::perms::group_read);
  RDeleteResult r = Delete(TDeleteSet::All());
  EXPECT_TRUE(r.Error);
  EXPECT_EQ(r.Message, "Cannot create file " + mods.ModifiedPathsXML.FileName);
  EXPECT_EQ(t.Read("pfx/drive_c/WoT/paths.xml"), "old");
  EXPECT_FALSE(t.Exists("pfx/drive_c/WoT/mods/1.26.1.0/a.wotmod"));  // before paths.xml: done
  EXPECT_TRUE(t.Exists("pfx/drive_c/ext/pack/deep/e.pkg"));          // after it: untouched
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/replays/r1.wotreplay"));
}

TEST_F(DeleteTest, StopRequestEndsTheSequenceBetweenTwoEntries) {
  // The options are filled here and not by Delete, which offers no way to pass a job or an
  // Archived function.
  RDeleteOptions options;
  options.RoamingAppData = roaming;
  TJobControl job;
  options.Job = &job;
  // Asked of each file before it goes: the Stop comes once the first is gone, and the file
  // being asked about is the last.
  options.Archived = [&job](const std::string&) {
    // The first question sees a count of 0 and the second a count of 1. The second requests the
    // stop, but its file still goes, so the count ends at 2.
    if (job.Snapshot().Done > 0) job.RequestStop();
    // A default word lets the file go.
    return RArchiveWord{};
  };
  RDeleteResult r = DeleteComponents(mods, client, TDeleteSet::All(), options);
  EXPECT_TRUE(r.Stopped);
  EXPECT_EQ(r.Log.RemovedFiles(), 2u) << ::testing::PrintToString(r.Log.Removed);
  EXPECT_EQ(job.Snapshot().Done, 2u);
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/mods/1.26.1.0"));
  EXPECT_EQ(t.Read("pfx/drive_c/WoT/paths.xml"), "old");
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/python.log"));
}

TEST_F(DeleteTest, DryRunChangesNothingAndReportsTheNewPathsXml) {
  RDeleteResult r = Delete(TDeleteSet::All(), true);
  EXPECT_FALSE(r.Error);
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/mods/1.26.1.0/a.wotmod"));
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/replays/r1.wotreplay"));
  EXPECT_EQ(t.Read("pfx/drive_c/WoT/paths.xml"), "old");
  // With nothing written, the text that would have been written is returned here. The log likewise
  // lists what would have gone.
  EXPECT_NE(r.PathsXmlText.find("./existing"), std::string::npos);
  EXPECT_FALSE(r.Log.Removed.empty());
}

TEST_F(DeleteTest, ACategoryNamingTheClientOrTheHomeFolderIsRefused) {
  mods.ScreenshotFiles.Folder = client.ClientPath;  // as a hostile paths.xml might make it
  mods.UpdatesFiles.Folder = t.Path("pfx/drive_c/");
  RDeleteResult r = Delete(TDeleteSet().Add(DeleteCategory::Screenshots).Add(DeleteCategory::Updates));
  EXPECT_TRUE(t.Exists("pfx/drive_c/WoT/WorldOfTanks.exe"));
  // The client folder is the except folder; drive_c is guarded.
  EXPECT_EQ(r.Log.Refused, (std::vector<RRemovalIssue>{{t.Path("pfx/drive_c"), kReasonProtected}}));
}

}  // namespace
}  // namespace zelvar
