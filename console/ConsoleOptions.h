// The console run's options: their names, kinds and help texts, declared in one place.
#pragma once

#include "console/CommandLineReader.h"
#include "core/Texts.h"
#include "scanner/Categories.h"

#include <span>

namespace zelvar {

namespace opt {
// The category options come from the category table.
inline constexpr const char* kNoProgress = "no-progress";
// Handed to TTerminalUI when the scan run and the restore run build their interface.
inline constexpr const char* kNoError = "no-error";
// A scan run needs it unless it just starts a game center, and ends with kExitClientNotFound when
// it is empty. A restore may leave it out and then looks for a client itself.
inline constexpr const char* kWotPath = "wot-path";
// Read straight, unlike not-connect-server: giving it sets KeepPreferences to true.
inline constexpr const char* kNotDelPreference = "not-del-preference";
inline constexpr const char* kNotDelXvmTokens = "not-del-xvmtokens";
// Inverted when read: giving it sets ConnectToGameServer to false, and leaving it out sets true.
inline constexpr const char* kNotConnectServer = "not-connect-server";
inline constexpr const char* kNotDownloadExtendedList = "not-download-extendedlist";
inline constexpr const char* kNotSendStats = "not-send-stats";
// Taken from the category table at compile time, so the name declared to the reader is the one
// ApplyBackupOptions reads while it loops over the categories.
inline constexpr const char* kBackupInternalMods = CategoryInfo(Category::Mods).BackupOption;
inline constexpr const char* kBackupExternalMods = CategoryInfo(Category::ExternalMods).BackupOption;
inline constexpr const char* kBackupCacheFolder = CategoryInfo(Category::GameCache).BackupOption;
inline constexpr const char* kBackupLogFiles = CategoryInfo(Category::GameLogs).BackupOption;
inline constexpr const char* kBackupScreenshotsFiles = CategoryInfo(Category::Screenshots).BackupOption;
inline constexpr const char* kBackupWotReplaysFiles = CategoryInfo(Category::Replays).BackupOption;
// Acts as if the backup option of each category with a Backup setting had been given.
inline constexpr const char* kBackupAll = "backup-all";
// The folder alone does not count as naming the archive; that takes backup-file-name.
inline constexpr const char* kBackupPath = "backup-path";
inline constexpr const char* kBackupFileName = "backup-file-name";
inline constexpr const char* kBackupCompressRatio = "backup-compress-ratio";
inline constexpr const char* kDelInternalMods = CategoryInfo(Category::Mods).DeleteOption;
inline constexpr const char* kDelExternalMods = CategoryInfo(Category::ExternalMods).DeleteOption;
// This category and Updates have a delete option here but no backup option beside it.
inline constexpr const char* kDelModifiedPathsXml = CategoryInfo(Category::PathsXml).DeleteOption;
inline constexpr const char* kDelCacheFolder = CategoryInfo(Category::GameCache).DeleteOption;
inline constexpr const char* kDelUpdatesFiles = CategoryInfo(Category::Updates).DeleteOption;
inline constexpr const char* kDelLogFiles = CategoryInfo(Category::GameLogs).DeleteOption;
inline constexpr const char* kDelScreenshotsFiles = CategoryInfo(Category::Screenshots).DeleteOption;
inline constexpr const char* kDelWotReplaysFiles = CategoryInfo(Category::Replays).DeleteOption;
// Selects each category of the table for deletion, but not the stale version folders, which need
// del-stale-versions.
inline constexpr const char* kDelAll = "del-all";
// Needs a readable client, because the launcher's path comes from it; run-lgc and run-wgc are
// handled before the client is read.
inline constexpr const char* kRunGameLauncher = "run-gamelauncher";
inline constexpr const char* kRunLgc = "run-lgc";
inline constexpr const char* kRunWgc = "run-wgc";
// Ours, after the described ones.
inline constexpr const char* kReport = "report";
inline constexpr const char* kReportOverwrite = "report-overwrite";
// Handled before restore and scan, so with either of them this one wins.
inline constexpr const char* kClientInfo = "client-info";
inline constexpr const char* kDryRun = "dry-run";
inline constexpr const char* kListMods = "list-mods";
inline constexpr const char* kDelStaleVersions = "del-stale-versions";
// The three options that disable, enable or carry over by value and the two that act on all mods
// exclude one another; ChooseModAction refuses a second one.
inline constexpr const char* kDisableMod = "disable-mod";
inline constexpr const char* kEnableMod = "enable-mod";
inline constexpr const char* kDisableAllMods = "disable-all-mods";
inline constexpr const char* kEnableAllMods = "enable-all-mods";
inline constexpr const char* kCarryOverMods = "carry-over-mods";
inline constexpr const char* kCarryOverNewer = "carry-over-newer";
inline constexpr const char* kCarryOverCopy = "carry-over-copy";
inline constexpr const char* kWinePrefix = "wine-prefix";
inline constexpr const char* kBackupOverwrite = "backup-overwrite";
// Its mere presence picks the restore road, even with an empty value, which RunConsoleRestore then
// refuses as a missing archive.
inline constexpr const char* kRestore = "restore";
inline constexpr const char* kRestoreOverwrite = "restore-overwrite";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kVersion = "version";
}  // namespace opt

// One row of the option table. It holds bare pointers, so the strings must outlive the table, as
// literals and the category table's names do.
struct RConsoleOption {
  const char* Name;
  // Decides which Declare call the option gets, and so which Read call fits it.
  TPropertyKind Kind;
  const char* ValueName;  // shown after "=" in the help; nullptr for a flag
  TextId Help;
};

// Every option in declaration order (the order of the parse-error message's list).
std::span<const RConsoleOption> ConsoleOptions();

// Declares every option: no descriptions, no abbreviations, flags false, paths empty,
// backup-compress-ratio 0.
void DeclareConsoleOptions(TCommandLineReader& reader);

}  // namespace zelvar
