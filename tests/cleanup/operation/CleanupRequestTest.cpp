// The one builder of the cleanup request that the window and the console share.
#include "cleanup/CleanupRequest.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(CleanupRequest, TheSettingsChooseTheBackupItsLevelTheKeptFilesAndTheRepairText) {
  RSettingsGlobals s;
  s.BackupEnabled = true;
  s.BackupCompressRatio = 7;
  s.KeepPreferences = true;
  s.KeepXVMTokens = false;
  s.SendStatistics = false;
  s.ConnectToGameServer = true;
  RWOTInfo client;
  client.ClientPath = "/games/wot/";
  RWOTUpdate server;
  server.Error = false;
  server.ServerPathsXML = "<root/>";
  const TCategorySet deleted = TCategorySet().Add(Category::Mods).Add(Category::Replays);
  const TCategorySet archived = TCategorySet().Add(Category::Mods);

  const RCleanupRequest request = CleanupRequestFrom(s, client, server, deleted, archived, {"/b/Backup.zip", true});
  EXPECT_EQ(request.Client.ClientPath, "/games/wot/");
  EXPECT_TRUE(request.Delete.Has(Category::Replays));
  EXPECT_FALSE(request.BackupCategories.Has(Category::Replays));
  EXPECT_TRUE(request.Backup);
  EXPECT_EQ(request.Archive, "/b/Backup.zip");
  EXPECT_TRUE(request.ArchiveNamed);
  EXPECT_EQ(request.BackupLevel, 7u);
  EXPECT_TRUE(request.KeepPreferences);
  EXPECT_FALSE(request.KeepXVMTokens);
  EXPECT_FALSE(request.SendStatistics);
  EXPECT_EQ(request.ServerPathsXml, "<root/>");
  // The choices of each run stay the caller's.
  EXPECT_FALSE(request.OverwriteConfirmed);
  EXPECT_FALSE(request.DryRun);

  // The server's text repairs only when the server was asked and answered.
  s.ConnectToGameServer = false;
  EXPECT_EQ(CleanupRequestFrom(s, client, server, deleted, archived, {}).ServerPathsXml, "");
  s.ConnectToGameServer = true;
  server.Error = true;
  EXPECT_EQ(CleanupRequestFrom(s, client, server, deleted, archived, {}).ServerPathsXml, "");
}

}  // namespace
}  // namespace zelvar
