// The console run's options: their names, kinds and help texts, declared in one place.
#pragma once

#include "console/CommandLineReader.h"

#include <span>

namespace zelvar {

namespace opt {
inline constexpr const char* kNoProgress = "no-progress";
inline constexpr const char* kNoError = "no-error";
inline constexpr const char* kWotPath = "wot-path";
inline constexpr const char* kNotDelPreference = "not-del-preference";
inline constexpr const char* kNotDelXvmTokens = "not-del-xvmtokens";
inline constexpr const char* kNotConnectServer = "not-connect-server";
inline constexpr const char* kNotDownloadExtendedList = "not-download-extendedlist";
inline constexpr const char* kNotSendStats = "not-send-stats";
inline constexpr const char* kBackupInternalMods = "backup-internal-mods";
inline constexpr const char* kBackupExternalMods = "backup-external-mods";
inline constexpr const char* kBackupCacheFolder = "backup-cache-folder";
inline constexpr const char* kBackupLogFiles = "backup-log-files";
inline constexpr const char* kBackupScreenshotsFiles = "backup-screenshots-files";
inline constexpr const char* kBackupWotReplaysFiles = "backup-wotreplays-files";
inline constexpr const char* kBackupAll = "backup-all";
inline constexpr const char* kBackupPath = "backup-path";
inline constexpr const char* kBackupFileName = "backup-file-name";
inline constexpr const char* kBackupCompressRatio = "backup-compress-ratio";
inline constexpr const char* kDelInternalMods = "del-internal-mods";
inline constexpr const char* kDelExternalMods = "del-external-mods";
inline constexpr const char* kDelModifiedPathsXml = "del-modified-paths-xml";
inline constexpr const char* kDelCacheFolder = "del-cache-folder";
inline constexpr const char* kDelUpdatesFiles = "del-updates-files";
inline constexpr const char* kDelLogFiles = "del-log-files";
inline constexpr const char* kDelScreenshotsFiles = "del-screenshots-files";
inline constexpr const char* kDelWotReplaysFiles = "del-wotreplays-files";
inline constexpr const char* kDelAll = "del-all";
inline constexpr const char* kRunGameLauncher = "run-gamelauncher";
inline constexpr const char* kRunLgc = "run-lgc";
inline constexpr const char* kRunWgc = "run-wgc";
// Ours, after the described ones.
inline constexpr const char* kReport = "report";
inline constexpr const char* kClientInfo = "client-info";
inline constexpr const char* kDryRun = "dry-run";
inline constexpr const char* kWinePrefix = "wine-prefix";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kVersion = "version";
}  // namespace opt

struct RConsoleOption {
  const char* Name;
  TPropertyKind Kind;
  const char* ValueName;  // shown after "=" in the help; nullptr for a flag
  const char* HelpRussian;
  const char* HelpEnglish;
};

// Every option in declaration order (the order of the parse-error message's list).
std::span<const RConsoleOption> ConsoleOptions();

// Declares every option: no descriptions, no abbreviations, flags false, paths empty,
// backup-compress-ratio 0.
void DeclareConsoleOptions(TCommandLineReader& reader);

}  // namespace zelvar
