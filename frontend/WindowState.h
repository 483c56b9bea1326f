// The main window as one value, and the commands that change it.
//
// How a window draws it: TWindowLogic calls IWindowView::Draw(state) after every command
// and every tick of the refresh timer. The window sets each of its controls from
// Controls[control] (enabled, checked, visible, caption, hint: a hint is shown as it
// stands, already folded into lines; an empty caption leaves an icon button as it is),
// shows Tree anew when TreeRevision changed and only the check states and captions when
// ChecksRevision did, draws the space bar under it from Space, paints PromptText over the
// empty tree while PathPrompt is set, and keeps its controls as they are while Busy (a
// modal job panel is up then). Its controls send commands back: TWindowLogic::Command
// (control, argument) for a click (the argument is the new checked state of a box or
// item), ToggleNode / SetNodeState for the tree, DropFile for a dropped file, Tick for the
// refresh timer (kRefreshMs), StartTimerFired for the start-up timer (kStartDelayMs). The
// tree's context menu on a node holds the items NodeMenu names, each drawn from its control;
// a chosen one is sent as Command(control, node).
#pragma once

#include "frontend/SpaceBarLayout.h"
#include "scanner/ScanTree.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

// The window's controls; the Qt names they have in the described window are beside them.
enum class TControl : int {
  ClientPath,        // eWOTFileName: caption the path shown, hint the whole path
  ChooseClient,      // bWOTPath: asks for WorldOfTanks.exe
  LanguageRussian,   // sbLangRUS
  LanguageEnglish,   // sbLangENG
  ServerInfoOn,      // sbUpdateInfoOn: the server-information window, server data there
  ServerInfoOff,     // sbUpdateInfoOff: the same, no server data
  SettingsMenu,      // sbOptions: its command is sent as the menu opens
  OpenMenu,          // sbView: the same
  Options,           // gOptions: the group's caption
  KeepPreferences,   // cbNotDelPrefAndXVMTokens
  Backup,            // cbBackup
  BackupFile,        // eBackupFile: caption the archive name shown
  ChooseBackupFile,  // bBackupFile: asks for the archive's name
  BackupNow,         // sbZip
  BackupInternalMods,
  BackupExternalMods,
  BackupCache,
  BackupLogs,
  BackupScreenshots,
  BackupReplays,
  BackupNote,       // lBackupNote
  Components,       // lComponents
  CollapseTree,     // sbCollapse
  ExpandTree,       // sbExpand
  StatusLine,       // lServerState: the update server's state under the tree
  Scan,             // bScan
  Delete,           // bClear
  GameCenter,       // bWGCStart
  HomeSite,         // bSite
  DownloadClient,   // bDownloadWOTClient: opens the region menu for the installer
  DownloadWGCheck,  // bDownloadWGCheck: ... for WGCheck
  Version,          // lVersion
  // The settings menu (pmSettings).
  ScanOnStartup,          // PMAutoStart
  ConnectServer,          // PMWotConnect
  DownloadExtendedList,   // PMExtListDownload
  RememberComponents,     // PMSaveSelectedComponents
  RememberClient,         // PMSaveSelectedClientPath
  SearchMenu,             // PMWotSearch
  SearchInCurrentFolder,  // PMWotSearchInLocal
  SearchInRegistry,       // PMWotSearchInRegistry
  BackupMenu,             // PMBackup
  CompressionMenu,        // PMBackupCompress
  CompressNone,           // PMCompress0, 1, 5, 7: one checked
  CompressFast,
  CompressNormal,
  CompressMaximum,
  UniqueNames,     // PMGenBackupFileName
  CheckUpdates,    // PMAutoCheckUpdate
  SendStatistics,  // PMSendStatistics
  DebugMode,       // PMTestMode
  // The open menu (pmOpen).
  OpenBackupFolder,   // aOpenBackUp
  OpenGameFolder,     // aOpenGame
  OpenModsFolder,     // aOpenMods
  OpenResModsFolder,  // aOpenResMods
  // Ours, in the open menu after its folders: the mods actions on the whole client.
  SafeModeOn,     // every enabled package and the current res_mods set aside
  SafeModeOff,    // brought back
  CarryOverMods,  // the newest stale version folder's mods into the current one, or those of a node
  // Ours, in the tree's context menu on a package (NodeMenu): its node is the argument.
  DisableMod,
  EnableMod,
  // The region menu (pmRegion), for the download its button chose.
  RegionRu,  // RURegion1
  RegionEu,
  RegionNa,
  RegionAsia,
  Count
};

constexpr std::size_t kControlCount = static_cast<std::size_t>(TControl::Count);

// The window's timers: the refresh (Tick), and the start-up timer (StartTimerFired, and the
// program update check's start).
constexpr int kRefreshMs = 300;
constexpr int kStartDelayMs = 250;

struct RControlState {
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
  std::string Caption;
  std::string Hint;
  friend bool operator==(const RControlState&, const RControlState&) = default;
};

struct RWindowState {
  std::array<RControlState, kControlCount> Controls;
  // A scan's tree, a status node, or nothing; TreeRevision grows with every new tree,
  // ChecksRevision with every change of its check states (and so of the root's caption).
  TScanTree Tree;
  std::uint64_t TreeRevision = 0;
  std::uint64_t ChecksRevision = 0;
  // The bar under the tree, following the tree and its checks.
  RSpaceBar Space;
  // 0: no usable client or the last scan failed; 1: a client known, not scanned;
  // 2: the last scan found nothing; 3: the last scan found components (the tree's colours).
  int ClientState = 0;
  // The prompt to choose a client painted over the empty tree while PathPrompt is set.
  bool PathPrompt = false;
  std::string PromptText;
  // Long work runs under its panel: the controls wait, commands are not taken.
  bool Busy = false;
  // The window is to close: Game Center took over (the settings are saved as at any close).
  bool Close = false;
  std::string Caption;  // the window's title
  std::uint16_t Language = 0;

  const RControlState& operator[](TControl c) const { return Controls[static_cast<std::size_t>(c)]; }
  RControlState& operator[](TControl c) { return Controls[static_cast<std::size_t>(c)]; }
};

}  // namespace zelvar
