/*
 * Keeps one static table of the console's options and feeds it to the command-line reader. Each
 * row ties a name to a value kind, a placeholder for the help and a help text id.
 * DeclareConsoleOptions walks the rows and registers each with the reader by its kind, and
 * ConsoleOptions hands out the same rows as a read-only view, so both follow one order. Declaring
 * comes before parsing, and a name in the opt namespace without a row here is not declared.
 */
#include "console/ConsoleOptions.h"

#include <array>

namespace zelvar {
namespace {

// Short names for the kinds the rows use. A row of another kind would also need a case in
// DeclareConsoleOptions, whose switch has no default and would pass over it.
constexpr TPropertyKind kFlag = TPropertyKind::Flag;
constexpr TPropertyKind kPath = TPropertyKind::Path;
constexpr TPropertyKind kInt = TPropertyKind::Integer;

// The length is deduced from the rows, so a new option needs just a new row at the place it should
// have in the order. The kind must match the call that later reads the option: IDs, versions and
// names are Path rows because they are read with ReadPath, and the one Integer row,
// backup-compress-ratio, is read with ReadInt.
constexpr std::array kOptions = {
    RConsoleOption{opt::kNoProgress, kFlag, nullptr, sHelpNoProgress},
    RConsoleOption{opt::kNoError, kFlag, nullptr, sHelpNoError},
    RConsoleOption{opt::kWotPath, kPath, "PATH", sHelpWotPath},
    RConsoleOption{opt::kNotDelPreference, kFlag, nullptr, sHelpNotDelPreference},
    RConsoleOption{opt::kNotDelXvmTokens, kFlag, nullptr, sHelpNotDelXvmTokens},
    RConsoleOption{opt::kNotConnectServer, kFlag, nullptr, sHelpNotConnectServer},
    RConsoleOption{opt::kNotDownloadExtendedList, kFlag, nullptr, sHelpNotDownloadExtendedList},
    RConsoleOption{opt::kNotSendStats, kFlag, nullptr, sHelpNotSendStats},
    RConsoleOption{opt::kBackupInternalMods, kFlag, nullptr, sHelpBackupInternalMods},
    RConsoleOption{opt::kBackupExternalMods, kFlag, nullptr, sHelpBackupExternalMods},
    RConsoleOption{opt::kBackupCacheFolder, kFlag, nullptr, sHelpBackupCacheFolder},
    RConsoleOption{opt::kBackupLogFiles, kFlag, nullptr, sHelpBackupLogFiles},
    RConsoleOption{opt::kBackupScreenshotsFiles, kFlag, nullptr, sHelpBackupScreenshotsFiles},
    RConsoleOption{opt::kBackupWotReplaysFiles, kFlag, nullptr, sHelpBackupWotReplaysFiles},
    RConsoleOption{opt::kBackupAll, kFlag, nullptr, sHelpBackupAll},
    RConsoleOption{opt::kBackupPath, kPath, "DIR", sHelpBackupPath},
    RConsoleOption{opt::kBackupFileName, kPath, "NAME", sHelpBackupFileName},
    // Ours, beside the file name it governs.
    RConsoleOption{opt::kBackupOverwrite, kFlag, nullptr, sHelpBackupOverwrite},
    RConsoleOption{opt::kBackupCompressRatio, kInt, "N", sHelpBackupCompressRatio},
    RConsoleOption{opt::kDelInternalMods, kFlag, nullptr, sHelpDelInternalMods},
    RConsoleOption{opt::kDelExternalMods, kFlag, nullptr, sHelpDelExternalMods},
    RConsoleOption{opt::kDelModifiedPathsXml, kFlag, nullptr, sHelpDelModifiedPathsXml},
    RConsoleOption{opt::kDelCacheFolder, kFlag, nullptr, sHelpDelCacheFolder},
    RConsoleOption{opt::kDelUpdatesFiles, kFlag, nullptr, sHelpDelUpdatesFiles},
    RConsoleOption{opt::kDelLogFiles, kFlag, nullptr, sHelpDelLogFiles},
    RConsoleOption{opt::kDelScreenshotsFiles, kFlag, nullptr, sHelpDelScreenshotsFiles},
    RConsoleOption{opt::kDelWotReplaysFiles, kFlag, nullptr, sHelpDelWotReplaysFiles},
    RConsoleOption{opt::kDelAll, kFlag, nullptr, sHelpDelAll},
    RConsoleOption{opt::kDelStaleVersions, kFlag, nullptr, sHelpDelStaleVersions},
    RConsoleOption{opt::kListMods, kFlag, nullptr, sHelpListMods},
    RConsoleOption{opt::kDisableMod, kPath, "ID", sHelpDisableMod},
    RConsoleOption{opt::kEnableMod, kPath, "ID", sHelpEnableMod},
    RConsoleOption{opt::kDisableAllMods, kFlag, nullptr, sHelpDisableAllMods},
    RConsoleOption{opt::kEnableAllMods, kFlag, nullptr, sHelpEnableAllMods},
    RConsoleOption{opt::kCarryOverMods, kPath, "VERSION", sHelpCarryOverMods},
    RConsoleOption{opt::kCarryOverNewer, kFlag, nullptr, sHelpCarryOverNewer},
    RConsoleOption{opt::kCarryOverCopy, kFlag, nullptr, sHelpCarryOverCopy},
    RConsoleOption{opt::kRunGameLauncher, kFlag, nullptr, sHelpRunGameLauncher},
    RConsoleOption{opt::kRunLgc, kFlag, nullptr, sHelpRunLgc},
    RConsoleOption{opt::kRunWgc, kFlag, nullptr, sHelpRunWgc},
    RConsoleOption{opt::kReport, kPath, "FILE", sHelpReport},
    RConsoleOption{opt::kReportOverwrite, kFlag, nullptr, sHelpReportOverwrite},
    RConsoleOption{opt::kClientInfo, kFlag, nullptr, sHelpClientInfo},
    RConsoleOption{opt::kDryRun, kFlag, nullptr, sHelpDryRun},
    RConsoleOption{opt::kRestore, kPath, "ARCHIVE", sHelpRestore},
    RConsoleOption{opt::kRestoreOverwrite, kFlag, nullptr, sHelpRestoreOverwrite},
    RConsoleOption{opt::kWinePrefix, kPath, "DIR", sHelpWinePrefix},
    RConsoleOption{opt::kHelp, kFlag, nullptr, sHelpHelp},
    RConsoleOption{opt::kVersion, kFlag, nullptr, sHelpVersion},
};

}  // namespace

// The span points into the static table, so it stays valid for the whole program and owns nothing.
std::span<const RConsoleOption> ConsoleOptions() { return kOptions; }

// Call it before Parse, as RunConsole does; the reads that follow rely on these declarations.
void DeclareConsoleOptions(TCommandLineReader& reader) {
  for (const RConsoleOption& option : kOptions) {
    switch (option.Kind) {
      case TPropertyKind::Flag: reader.DeclareFlag(option.Name, "", false); break;
      // The empty default means an absent path and one given without text read alike. Where the
      // difference matters, as for restore or disable-mod, the callers ask Existed.
      case TPropertyKind::Path: reader.DeclarePath(option.Name, "", ""); break;
      // The default 0 cannot be told from a typed 0, so ApplyBackupOptions asks Existed before it
      // takes the number.
      case TPropertyKind::Integer: reader.DeclareInt(option.Name, "", 0); break;
    }
  }
}

}  // namespace zelvar
