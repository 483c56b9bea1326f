/*
 * Derives what the window may offer from the facts passed in and from checks of the disk made
 * during the call, so an answer is as old as its call. ActionStates enables the folder items
 * through the same functions that give the paths to open.
 */
#include "frontend/WindowRules.h"

#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "core/Texts.h"

namespace zelvar {
namespace {

// A mods folder of the client when it is there, else the client's own folder.
std::string FolderOrClient(const RWOTInfo& client, const char* name) {
  const std::string clientFolder = GameFolderToOpen(client);
  if (clientFolder.empty()) return {};
  // Joined without a separator, so ClientPath has to end in one for this to name a subfolder.
  const std::string folder = clientFolder + name;
  return DirectoryExists(folder) ? folder : clientFolder;
}

}  // namespace

std::string GameFolderToOpen(const RWOTInfo& client) {
  return IsClientLocated(client) && DirectoryExists(client.ClientPath) ? client.ClientPath : std::string();
}
std::string ModsFolderToOpen(const RWOTInfo& client) { return FolderOrClient(client, "mods"); }
std::string ResModsFolderToOpen(const RWOTInfo& client) { return FolderOrClient(client, "res_mods"); }
std::string BackupFolderOf(const std::string& backupFile) { return ExtractFilePath(backupFile); }

bool AnythingChecked(const TScanTree& tree) {
  // Guards Nodes[0], which an empty tree does not have.
  if (tree.Empty()) return false;
  const TCheckState s = tree.Nodes[0].State;
  return s == TCheckState::Checked || s == TCheckState::Partial;
}

RActionStates ActionStates(const RWindowFacts& facts, const RSettingsGlobals& settings) {
  RActionStates a;
  // A checked tree is not enough: with csNothingFound, Delete and BackupNow stay off.
  const bool selected = facts.ClientState == csFound && facts.AnythingChecked;
  a.Delete = selected;
  a.DeleteCaption = Text(sDelete, facts.Language) + (settings.BackupEnabled ? " + Zip" : "");
  a.BackupNow = settings.BackupEnabled && selected;
  a.BackupFile = settings.BackupEnabled;
  const RWOTInfo& c = facts.Client;
  a.GameCenter = FileExists(c.LGCExe) || FileExists(c.WGCExe) || FileExists(c.LauncherExe);
  a.FoldTree = facts.TreeNodes > 1;
  a.ServerInfo = settings.ConnectToGameServer;
  a.ServerInfoOn = facts.ServerData;
  a.RussianFlag = facts.Language == 0;
  // The setting is tested first, so with backups off the disk is not asked.
  a.OpenBackup = settings.BackupEnabled && DirectoryExists(BackupFolderOf(facts.BackupFile));
  a.OpenGame = !GameFolderToOpen(c).empty();
  // Both mods folders fall back to the client's folder, so having that one is enough.
  a.OpenMods = a.OpenGame;
  a.OpenResMods = a.OpenGame;
  a.HomeSite = !facts.Build.HomePage.empty();
  a.KeepPreferencesHint = PublisherText(sKeepPreferencesHint, c.IsLesta, facts.Language);
  a.GameCenterHint = PublisherText(sLaunchGameCenterHint, c.IsLesta, facts.Language);
  return a;
}

std::vector<TSummaryAction> SummaryActions(const RCleanupResult& result, bool dryRun) {
  if (dryRun || result.ArchivePath.empty() || result.BackupFailed()) return {};
  // Without a deletion there is nothing to bring back, but the archive's folder can still be
  // shown.
  if (!result.Deleted) return {TSummaryAction::OpenFolder};
  return {TSummaryAction::OpenFolder, TSummaryAction::Restore};
}

}  // namespace zelvar
