// The enable rules of the window's actions: what can be done in the state the window is
// in. Each window (Qt now, a native one later) applies them to its own controls.
#pragma once

#include "cleanup/CleanupOperation.h"
#include "client/WOTInfo.h"
#include "frontend/BuildFeatures.h"
#include "scanner/ScanTree.h"
#include "settings/Globals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

// 0: no usable client or the last scan failed; 1: a client known, not scanned;
// 2: the last scan found nothing; 3: the last scan found components.
enum ClientStates : int { csNoClient = 0, csKnown = 1, csNothingFound = 2, csFound = 3 };

struct RWindowFacts {
  int ClientState = csNoClient;
  bool AnythingChecked = false;  // a category of the tree is checked
  std::size_t TreeNodes = 0;
  RWOTInfo Client;          // the located client, native paths
  std::string BackupFile;   // the archive name the window shows
  bool ServerData = false;  // usable update-server data exist
  std::uint16_t Language = 0;
  RBuildFeatures Build;
};

struct RActionStates {
  bool Delete = false;
  std::string DeleteCaption;
  bool BackupNow = false;   // the zip button and the six backup boxes
  bool BackupFile = false;  // the archive name and its button
  bool GameCenter = false;
  bool FoldTree = false;      // collapse and expand
  bool ServerInfo = false;    // the information button may be pressed
  bool ServerInfoOn = false;  // ... and shows that server data exist
  bool RussianFlag = false;   // the flag shown is the current language's
  bool OpenBackup = false;
  bool OpenGame = false;
  bool OpenMods = false;
  bool OpenResMods = false;
  bool HomeSite = false;  // shown only when the build has a home page
  // Hints that name the client's own publisher and its per-user folder.
  std::string KeepPreferencesHint;
  std::string GameCenterHint;
};

RActionStates ActionStates(const RWindowFacts& facts, const RSettingsGlobals& settings);

// The tree's first node is checked or partly checked: something is selected.
bool AnythingChecked(const TScanTree& tree);

// The folders the "Open …" items open: the client's own, and its mods folders when they
// exist (else the client's folder). Empty when there is no client.
std::string GameFolderToOpen(const RWOTInfo& client);
std::string ModsFolderToOpen(const RWOTInfo& client);
std::string ResModsFolderToOpen(const RWOTInfo& client);
// The folder of the archive name, with its separator; empty without one.
std::string BackupFolderOf(const std::string& backupFile);

// The buttons a cleanup's summary offers besides OK: the folder of an archive written, and
// its restore when the run deleted what the archive holds. None for a dry run.
enum class TSummaryAction { OpenFolder, Restore };
std::vector<TSummaryAction> SummaryActions(const RCleanupResult& result, bool dryRun);

}  // namespace zelvar
