#include "console/ConsoleOptions.h"

#include <array>

namespace zelvar {
namespace {

constexpr TPropertyKind kFlag = TPropertyKind::Flag;
constexpr TPropertyKind kPath = TPropertyKind::Path;
constexpr TPropertyKind kInt = TPropertyKind::Integer;

constexpr std::array kOptions = {
    RConsoleOption{opt::kNoProgress, kFlag, nullptr, "не показывать строку хода работы",
                   "do not show the progress line"},
    RConsoleOption{opt::kNoError, kFlag, nullptr, "не показывать сообщения об ошибках самого запуска",
                   "show none of the run's own error messages"},
    RConsoleOption{opt::kWotPath, kPath, "PATH", "клиент: его папка или его WorldOfTanks.exe (обязательно)",
                   "the client: its folder or its WorldOfTanks.exe (required)"},
    RConsoleOption{opt::kNotDelPreference, kFlag, nullptr,
                   "сохранить preferences.xml и preferences_ct.xml при удалении кэша",
                   "keep preferences.xml and preferences_ct.xml when deleting the cache"},
    RConsoleOption{opt::kNotDelXvmTokens, kFlag, nullptr, "сохранить файлы в xvm/tokens/ при удалении кэша",
                   "keep the files under xvm/tokens/ when deleting the cache"},
    RConsoleOption{opt::kNotConnectServer, kFlag, nullptr, "не обращаться к серверу обновлений игры",
                   "do not ask the game's update server"},
    RConsoleOption{opt::kNotDownloadExtendedList, kFlag, nullptr, "не загружать расширенный список мест модов",
                   "do not download the extended list of mod places"},
    RConsoleOption{opt::kNotSendStats, kFlag, nullptr, "не отправлять статистику использования",
                   "send no usage statistics"},
    RConsoleOption{opt::kBackupInternalMods, kFlag, nullptr, "бэкап папок mods и res_mods",
                   "back up the mods and res_mods folders"},
    RConsoleOption{opt::kBackupExternalMods, kFlag, nullptr, "бэкап внешних модов", "back up the external mods"},
    RConsoleOption{opt::kBackupCacheFolder, kFlag, nullptr, "бэкап кэша игры", "back up the game cache"},
    RConsoleOption{opt::kBackupLogFiles, kFlag, nullptr, "бэкап логов и временных файлов",
                   "back up the log and temporary files"},
    RConsoleOption{opt::kBackupScreenshotsFiles, kFlag, nullptr, "бэкап скриншотов", "back up the screenshots"},
    RConsoleOption{opt::kBackupWotReplaysFiles, kFlag, nullptr, "бэкап реплеев", "back up the replays"},
    RConsoleOption{opt::kBackupAll, kFlag, nullptr, "все шесть бэкапов выше", "all six backups above"},
    RConsoleOption{opt::kBackupPath, kPath, "DIR", "папка архива бэкапа", "folder of the backup archive"},
    RConsoleOption{opt::kBackupFileName, kPath, "NAME", "имя файла архива бэкапа, как дано",
                   "file name of the backup archive, used as given"},
    // Ours, beside the file name it governs.
    RConsoleOption{opt::kBackupOverwrite, kFlag, nullptr,
                   "разрешить заменить уже существующий ZIP-архив, названный --backup-file-name",
                   "allow replacing an existing ZIP archive named by --backup-file-name"},
    RConsoleOption{opt::kBackupCompressRatio, kInt, "N",
                   "сжатие: 0 без сжатия, 1 быстрое, 5 обычное, 7 максимальное; другое число даёт 1",
                   "compression: 0 stored, 1 fast, 5 normal, 7 maximum; any other number gives 1"},
    RConsoleOption{opt::kDelInternalMods, kFlag, nullptr, "удалить папки mods и res_mods",
                   "delete the mods and res_mods folders"},
    RConsoleOption{opt::kDelExternalMods, kFlag, nullptr, "удалить внешние моды", "delete the external mods"},
    RConsoleOption{opt::kDelModifiedPathsXml, kFlag, nullptr, "восстановить изменённый paths.xml",
                   "repair a modified paths.xml"},
    RConsoleOption{opt::kDelCacheFolder, kFlag, nullptr, "удалить кэш игры", "delete the game cache"},
    RConsoleOption{opt::kDelUpdatesFiles, kFlag, nullptr, "удалить загруженные лаунчером обновления",
                   "delete the launcher's update downloads"},
    RConsoleOption{opt::kDelLogFiles, kFlag, nullptr, "удалить логи и временные файлы",
                   "delete the log and temporary files"},
    RConsoleOption{opt::kDelScreenshotsFiles, kFlag, nullptr, "удалить скриншоты", "delete the screenshots"},
    RConsoleOption{opt::kDelWotReplaysFiles, kFlag, nullptr, "удалить реплеи", "delete the replays"},
    RConsoleOption{opt::kDelAll, kFlag, nullptr, "все восемь удалений выше", "all eight deletions above"},
    RConsoleOption{opt::kDelStaleVersions, kFlag, nullptr,
                   "удалить только устаревшие папки версий в mods и res_mods (текущие никогда); с бэкапом, если "
                   "задан --backup-internal-mods",
                   "delete only the stale version folders of mods and res_mods (never the current ones); backed up "
                   "first with --backup-internal-mods"},
    RConsoleOption{opt::kListMods, kFlag, nullptr,
                   "перечислить пакеты .wotmod по meta.xml, устаревшие папки версий и помехи модов друг другу",
                   "list the .wotmod packages by their meta.xml, the stale version folders and what mods "
                   "override in each other"},
    RConsoleOption{opt::kDisableMod, kPath, "ID",
                   "выключить пакет .wotmod (id из meta.xml или имя файла): переименовать в .wotmod.disabled",
                   "turn a .wotmod package off (its meta.xml id or file name): rename it to .wotmod.disabled"},
    RConsoleOption{opt::kEnableMod, kPath, "ID", "включить выключенный пакет снова",
                   "turn a disabled package on again"},
    RConsoleOption{opt::kDisableAllMods, kFlag, nullptr,
                   "безопасный режим: убрать все включённые пакеты текущей папки и содержимое res_mods текущей "
                   "версии в папку zelvar-safe-mode клиента",
                   "safe mode: set every enabled package of the current folder and the current res_mods content "
                   "aside into the client's zelvar-safe-mode folder"},
    RConsoleOption{opt::kEnableAllMods, kFlag, nullptr,
                   "выйти из безопасного режима, вернув убранное; вне его включить все выключенные пакеты текущей "
                   "папки",
                   "leave safe mode, bringing back what it set aside; outside it, turn on every disabled package "
                   "of the current folder"},
    RConsoleOption{opt::kCarryOverMods, kPath, "VERSION",
                   "перенести пакеты и файлы res_mods устаревшей папки версии (без VERSION: новейшей старше текущей) "
                   "в текущую; пакет с id, который там уже есть, остаётся на месте",
                   "move the packages and res_mods files of a stale version folder (without VERSION: the newest "
                   "one older than the current) into the current one; a package whose id is there already stays"},
    RConsoleOption{opt::kCarryOverNewer, kFlag, nullptr,
                   "при переносе пакет с тем же id переносится, если он новее, а текущий выключается",
                   "when carrying over, a package of the same id comes over when it is newer, and the current one "
                   "is turned off"},
    RConsoleOption{opt::kRunGameLauncher, kFlag, nullptr, "запустить лаунчер клиента и завершить работу",
                   "start the client's launcher and end"},
    RConsoleOption{opt::kRunLgc, kFlag, nullptr, "запустить Lesta Game Center и завершить работу",
                   "start Lesta Game Center and end"},
    RConsoleOption{opt::kRunWgc, kFlag, nullptr, "запустить Wargaming.net Game Center и завершить работу",
                   "start Wargaming.net Game Center and end"},
    RConsoleOption{opt::kReport, kPath, "FILE",
                   "записать сканирование (и удалённое) в JSON; - означает стандартный вывод",
                   "write the scan (and what was deleted) as JSON; - is standard output"},
    RConsoleOption{opt::kReportOverwrite, kFlag, nullptr,
                   "разрешить заменить отчётом существующий файл, который не является отчётом Zelvar",
                   "allow the report to replace an existing file that is not a report of Zelvar's"},
    RConsoleOption{opt::kClientInfo, kFlag, nullptr, "вывести найденный клиент в JSON и завершить работу",
                   "print the located client as JSON and end"},
    RConsoleOption{opt::kDryRun, kFlag, nullptr,
                   "пройти бэкап и удаление, ничего не меняя, и сообщить, что было бы удалено",
                   "go through backup and deletion without changing anything; report what would be removed"},
    RConsoleOption{opt::kRestore, kPath, "ARCHIVE",
                   "вернуть файлы бэкапа Zelvar на их места (с --wot-path: в этот клиент) и завершить работу",
                   "put the files of a Zelvar backup back where they came from (with --wot-path: into that client) "
                   "and end"},
    RConsoleOption{opt::kRestoreOverwrite, kFlag, nullptr,
                   "при восстановлении заменять существующие файлы с другим содержимым",
                   "when restoring, replace existing files whose content differs"},
    RConsoleOption{opt::kWinePrefix, kPath, "DIR", "префикс Wine, в котором находится клиент",
                   "the Wine prefix that holds the client"},
    RConsoleOption{opt::kHelp, kFlag, nullptr, "показать эту справку и завершить работу", "print this help and end"},
    RConsoleOption{opt::kVersion, kFlag, nullptr, "показать версию программы и завершить работу",
                   "print the program's version and end"},
};

}  // namespace

std::span<const RConsoleOption> ConsoleOptions() { return kOptions; }

void DeclareConsoleOptions(TCommandLineReader& reader) {
  for (const RConsoleOption& option : kOptions) {
    switch (option.Kind) {
      case TPropertyKind::Flag: reader.DeclareFlag(option.Name, "", false); break;
      case TPropertyKind::Path: reader.DeclarePath(option.Name, "", ""); break;
      case TPropertyKind::Integer: reader.DeclareInt(option.Name, "", 0); break;
    }
  }
}

}  // namespace zelvar
