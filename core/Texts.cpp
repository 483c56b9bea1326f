/*
 * Holds interface texts in Russian and English and hands them out by identifier. The table of
 * pairs is checked for size and order during compilation, which lets the identifier itself serve
 * as the index. On first use the pairs are copied into strings, with backslashes turned into '/'
 * outside Windows, and that copy is never changed afterwards. Text returns references into it,
 * while TextWith and PublisherText work on copies of their own: the first fills the %s places from
 * left to right, the second swaps publisher names.
 */
#include "core/Texts.h"

#include <array>
#include <iterator>

namespace zelvar {
namespace {

// A row as written in the source. Plain pointers to string literals let the whole array be
// constexpr, so its checks run in the compiler; the literals live as long as the program and
// nobody frees them. Rows are filled by position, and both texts have the same type: exchanging
// the two compiles without complaint and shows each language in place of the other.
struct TextPair {
  // Not read when a text is looked up. It is there for InIdOrder, which compares it with the row's
  // position, and it ties each pair of texts visibly to its identifier.
  TextId id;
  // Goes to index 0 of the built pair, the value of kRussian in core/Language.h. Text hands it out
  // for language 0 alone.
  const char* russian;
  // Goes to index 1 and serves every language other than 0. Its %s places must come in the same
  // number and order as in the Russian text, because TextWith receives one list of values for
  // both. In sCountOfTotal the done count is first in "%s из %s" and in "%s of %s"; a translation
  // that wants the other order has to be reworded instead.
  const char* english;
};

// In the order of TextId (checked below).
constexpr TextPair kPairs[] = {
    {sVersionLine, "Версия: %s", "Version: %s"},
    {sPathHint,
     "Укажите путь к файлу \"WorldOfTanks.exe\" и нажмите кнопку \"Сканировать\" или перетащите его мышью в "
     "окно программы",
     "Specify the path to \"WorldOfTanks.exe\" file and click the \"Scan\" button or drag it to the program "
     "window with the mouse"},
    {sNodeSummary, "Сводная информация о найденных файлах", "Summary information about founded files"},
    {sNodeModsFolders, "Файлы, найденные в папках для модов клиента игры",
     "Files founded in folders for mods of the game client"},
    {sNodeMods, "Папка \"World_of_Tanks\\mods\" для модов", "Folder \"World_of_Tanks\\mods\" for mods"},
    {sNodeResMods, "Папка \"World_of_Tanks\\res_mods\" для модов", "Folder \"World_of_Tanks\\res_mods\" for mods"},
    {sNodePathsXml, "Обнаружен изменённый файл \"World_of_Tanks\\paths.xml\", требуется его исправление",
     "The modified file \"World_of_Tanks\\paths.xml\" was found, its correction is required"},
    {sNodeExternalMods,
     "Файлы и моды за пределами клиента игры, на которые есть посторонние ссылки в файле "
     "\"World_of_Tanks\\paths.xml\"",
     "Files and mods outside the game client, for which there are extraneous links in the file "
     "\"World_of_Tanks\\paths.xml\""},
    {sNodeCache, "Кэш игры в папке \"Wargaming.net\\WorldOfTanks\"",
     "The game cache in the folder \"Wargaming.net\\WorldOfTanks\""},
    {sNodeUpdates,
     "Установочные архивы и файлы, загруженные лаунчером при обновлении игры в папку \"World_of_Tanks\\Updates\"",
     "Installation archives and files downloaded by the launcher when updating the game to the folder "
     "\"World_of_Tanks\\Updates\""},
    {sNodeTempFiles, "Все временные файлы с расширениями \"*.log, *.bak, *.old, *.tmp, *.temp\" и т. п.",
     "All temporary files with extensions \"*.log, *.bak, *.old, *.tmp, *.temp\", etc."},
    {sNodeScreenshots, "Графические файлы из папки \"World_of_Tanks\\screenshots\"",
     "Graphic files from the folder \"World_of_Tanks\\screenshots\""},
    {sNodeReplays, "Файлы реплеев из папки \"World_of_Tanks\\replays\"",
     "Replay files from the folder \"World_of_Tanks\\replays\""},
    {sDebugMode, "Режим тестирования", "Debug mode"},
    {sOptions, " Параметры: ", " Options: "},
    {sKeepPreferences, "Сохранять \"preferences.xml\" и \"xvm\\tokens\"",
     "Store \"preferences.xml\" and \"xvm\\tokens\""},
    {sKeepPreferencesHint,
     "Файлы с пользовательскими настройками в папке \\AppData\\Roaming\\Wargaming.net\\WorldOfTanks\\",
     "Files with user settings in the \\AppData\\Roaming\\Wargaming.net\\WorldOfTanks\\"},
    {sArchiveBackup, "Резервное копирование в архив", "Archive backup"},
    {sArchiveBackupHint,
     "В резервную копию обязательно войдут основные exe- и xml-файлы игры, а также все файлы согласно "
     "выбранным ниже параметрам",
     "The backup will necessarily include the main exe- and xml-files of the game, and also all files, "
     "according to the options selected below"},
    {sComponents, "Компоненты:", "Components:"},
    {sScan, "Сканировать", "Scan"},
    {sScanHint, "Поиск модов и сторонних файлов в папке игры",
     "Search for mods and third-party files in the game directory"},
    {sDelete, "Удалить", "Delete"},
    {sDeleteHint,
     "Удалить все отмеченные моды и сторонние файлы (если включено архивирование, перед удалением будет "
     "создана резервная копия файлов)",
     "Delete all marked mods and third-party files (if the archiving option is enabled, a backup of the files "
     "will be created beforehand)"},
    {sLaunchGameCenter, "Запустить Game Center", "Launch Game Center"},
    {sLaunchGameCenterHint,
     "Приложение для распространения и запуска игр от Wargaming.Net. Zelvar закроется, когда оно запустится.",
     "Application for distribution and launch of the games from Wargaming.Net. Zelvar closes once it has "
     "started."},
    {sDownloadClient, "Скачать клиент WOT", "Download WOT Client"},
    {sDownloadClientHint, "Установщик игры с официального сайта", "Game installer from the official site"},
    {sDownloadWGCheck, "Скачать WGCheck", "Download WGCheck"},
    {sDownloadWGCheckHint,
     "Программа для проверки целостности клиента игры и сбора сведений о работе клиента и лаунчера игры, а "
     "также для сбора технической информации о компьютере, списка запущенных процессов и установленных на ПК "
     "приложений.",
     "The program for checking the integrity of the game client and collecting information about the work of "
     "the client and the game launcher, as well as for collecting technical information about the computer, the "
     "list of active processes and applications installed on the PC."},
    {sHomeSite, "Сайт программы", "Home site"},
    {sServerFileInfoHint, "Сведения об актуальных файлах, полученные с сервера игры",
     "Information about actual files received from the game server"},
    {sSwitchLanguage, "Переключить язык интерфейса", "Switch the interface language"},
    {sOpenFolder, "Открыть папку", "Open folder"},
    {sCreateBackup, "Создать резервную копию файлов", "Create a backup of files"},
    {sSettings, "Настройки", "Settings"},
    {sScanOnStartup, "Сканировать при запуске", "Scan on startup"},
    {sConnectUpdateServer, "Подключаться к серверу обновлений игры", "Connecting to game update server"},
    {sDownloadExtendedList, "Загружать расширенный список с GitHub", "Download Extended List from GitHub"},
    {sRememberClient, "Запоминать выбранный клиент игры", "Remember game client selection"},
    {sRememberComponents, "Запоминать выбранные компоненты", "Remember component selection"},
    {sSearchClient, "Поиск клиента игры", "Search game client"},
    {sInCurrentFolder, "В текущей папке", "In current folder"},
    {sInRegistry, "В системном реестре", "In system registry"},
    {sBackup, "Резервная копия", "Backup"},
    {sUniqueNames, "Создавать уникальные имена", "Generate unique names"},
    {sCompressionRatio, "Степень сжатия", "Compression ratio"},
    {sRatioNone, "0 - Без сжатия", "0 - No compression"},
    {sRatioFast, "1 - Быстрая", "1 - Fast"},
    {sRatioNormal, "5 - Нормальная", "5 - Normal"},
    {sRatioMaximum, "7 - Максимальная", "7 - Maximum"},
    {sCheckUpdates, "Проверять обновления", "Check for updates"},
    {sSendStatistics, "Отправлять статистику", "Send statistics"},
    {sOpenBackupFolder, "Открыть папку резервных копий", "Open backup folder"},
    {sOpenGameFolder, "Открыть папку игры", "Open game folder"},
    {sOpenModsFolder, "Открыть папку \"mods\\\"", "Open \"mods\\\" directory"},
    {sOpenResModsFolder, "Открыть папку \"res_mods\\\"", "Open \"res_mods\\\" directory"},
    {sClientNotFound, "Клиент игры не найден или повреждён", "Game client not found or corrupted"},
    // The English text begins with the Cyrillic capital Es, which looks like a Latin C.
    {sClientCorrupted, "Клиент повреждён, запустите проверку игры",
     "\xD0\xA1"
     "lient is corrupted, run the game check"},
    {sNoModsFound, "Модификации не выявлены", "Modifications not identified"},
    {sScanStopped, "Сканирование остановлено по запросу", "Scan stopped on request"},
    {sScanning, "Сканирование...", "Scanning..."},
    {sBackupCompression, "Сжатие бэкапа... ", "Backup compression... "},
    {sDeletingFiles, "Удаление файлов...", "Deleting files..."},
    {sLoadingFromServer, "Загрузка с сервера...", "Loading from server..."},
    {sCheckingArchive, "Проверка архива…", "Checking the archive…"},
    {sReadingBackup, "Чтение бэкапа…", "Reading the backup…"},
    {sRestoringFiles, "Проверка и восстановление файлов…", "Checking and restoring the files…"},
    {sPlacingFiles, "Файлы ставятся на место…", "Putting the files in place…"},
    {sFilesFound, "%s файлов", "%s files"},
    {sCountOfTotal, "%s из %s", "%s of %s"},
    {sServerFileList,
     "Список актуальных файлов клиента с сервера игры: ", "List of actual client files from the game server: "},
    {sSettingsReadError,
     "Не удалось прочитать файл \"Zelvar.json\". Он либо поврежден, либо устарел или записан с ошибкой. Будут "
     "загружены настройки по умолчанию.\r\n\r\nОшибка: ",
     "Unable to read the entire file \"Zelvar.json\". This file is either damaged or outdated and written with an "
     "error. Will be loaded default settings.\r\n\r\nError: "},
    {sFileNotFound, "Файл %s не найден!", "File %s not found!"},
    {sClientInfoError,
     "Не удалось получить информацию о файлах клиента игры! Возможно клиент повреждён, запустите проверку игры.",
     "Unable to get information about the game client files! Perhaps client is corrupted, run the game check."},
    {sServerDownloadFailed,
     "Не удалось загрузить информацию о файлах клиента игры с сервера обновлений WG. Возможно сервер WG "
     "недоступен или вышло обновление клиента игры. Проверьте соединение и обновите клиент игры до последней "
     "версии.\r\n\r\nСканирование будет продолжено, однако программа не сможет выполнить глубокий анализ "
     "файлов.\r\n\r\nПримечание: Вы можете отключить обращение программы к серверу игры в настройках "
     "программы, если вам не нужна эта опция.",
     "Failed to download game client files information from WG update server. The WG server may be unavailable "
     "or the game client update has been released. Check the connection and update the game client to the "
     "latest version.\r\n\r\nScanning will continue, but the program will not be able to perform in-depth files "
     "analysis.\r\n\r\nNote: You can disable the program's access to the game server in the program settings, "
     "if you do not need this option."},
    {sServerListsMismatch,
     "Глубокий анализ пропущен: списки файлов сервера обновлений не соответствуют этому клиенту.\r\n\r\nВ "
     "папке: %s\r\nНа сервере: %s\r\n\r\nСканирование будет продолжено без глубокого анализа файлов.",
     "Deep analysis skipped: the update server's file lists do not match this client.\r\n\r\nIn the folder: "
     "%s\r\nOn the server: %s\r\n\r\nScanning will continue without in-depth files analysis."},
    {sServerListsShort,
     "Глубокий анализ пропущен: списки файлов сервера обновлений не называют %s из %s файлов игры этого "
     "клиента.\r\n\r\nСканирование будет продолжено без глубокого анализа файлов.",
     "Deep analysis skipped: the update server's file lists leave out %s of the %s game files of this "
     "client.\r\n\r\nScanning will continue without in-depth files analysis."},
    {sMoreFiles, "… и ещё %s", "… and %s more"},
    {sListCapNote, " — в списке первые %s", " — the list holds the first %s"},
    {sListCapWarning,
     "В списке %s только первые %s файлов из %s: число и размер посчитаны по всем, а резервная копия и "
     "удаление проходят папки заново и берут каждый файл.",
     "The list of %s holds only the first %s of its %s files: the count and size take every file, and a "
     "backup or deletion walks the folders again to reach each one."},
    {sOpenFailed, "Не удалось открыть \"%s\".", "Could not open \"%s\"."},
    {sOpenerMissing,
     "Не удалось открыть \"%s\": не установлена программа \"%s\", которой открываются папки и адреса. "
     "Установите пакет xdg-utils и повторите.",
     "Could not open \"%s\": the program \"%s\" that opens folders and addresses is not installed. Install the "
     "xdg-utils package and try again."},
    {sStartFailed, "Не удалось запустить программу: %s", "Could not start the program: %s"},
    {sWineMissing,
     "Не удалось запустить %s: Wine не установлен (программа \"%s\" не найдена), а без него программы Windows "
     "не запускаются. Установите Wine и повторите.",
     "Could not start %s: Wine is not installed (the program \"%s\" was not found), and Windows programs need "
     "it. Install Wine and try again."},
    {sNoStatisticsId, "В этой сборке нет идентификатора статистики: статистика не отправляется.",
     "This build has no statistics identifier: no statistics are sent."},
    {sNoUpdateAddress, "В этой сборке нет адреса обновлений программы: проверять их негде.",
     "This build has no update address: there is nowhere to check for updates."},
    {sNoExtendedListAddress, "В этой сборке нет адреса расширенного списка: загружать его неоткуда.",
     "This build has no address of the extended list: there is nowhere to download it from."},
    {sLanguageRussianHint, "Язык: русский. Нажмите, чтобы переключить на английский",
     "Language: Russian. Click to switch to English"},
    {sLanguageEnglishHint, "Язык: английский. Нажмите, чтобы переключить на русский",
     "Language: English. Click to switch to Russian"},
    {sBackupBoxesNote,
     "Флажки выше выбирают, что сохранит кнопка архива (если в дереве что-то отмечено); \"Удалить + Zip\" "
     "архивирует отмеченное.",
     "The zip button backs up what the boxes above choose once something in the tree is checked; \"Delete + "
     "Zip\" archives what is checked."},
    {sServerUnreachable, "Сервер обновлений игры недоступен: глубокий анализ файлов не выполнен.",
     "The game's update server could not be reached: no in-depth analysis of the files."},
    {sServerListsMismatchLine,
     "Списки файлов сервера обновлений не соответствуют этому клиенту: глубокий анализ файлов не выполнен.",
     "The update server's file lists do not match this client: no in-depth analysis of the files."},
    {sSpaceSegment, "%s: %s из %s (%s), %s", "%s: %s of %s (%s), %s"},
    {sSpaceChecked, "отмечено для удаления", "checked for deletion"},
    {sSpaceUnchecked, "не отмечено", "not checked"},
    {sSpaceTotal, "Выбрано %s из %s", "Selected %s of %s"},
    {sCollapseAll, "Свернуть все узлы", "Collapse all nodes"},
    {sExpandAll, "Развернуть все узлы", "Expand all nodes"},
    {sChooseClientHint, "Выбрать WorldOfTanks.exe клиента", "Choose the client's WorldOfTanks.exe"},
    {sChooseBackupFileHint, "Выбрать, куда записать архив бэкапа", "Choose where the backup archive is written"},
    // The scanner's problems and warnings
    {sPackageNotZip, "не читается как ZIP: %s", "cannot be read as a ZIP: %s"},
    {sPackageNoMeta, "нет meta.xml", "no meta.xml"},
    {sMetaTooLarge, "meta.xml больше 64 КБ", "meta.xml is larger than 64 KB"},
    {sMetaUnreadable, "meta.xml не читается: %s", "meta.xml cannot be read: %s"},
    {sPackageCompressed, "пакет сжат, игра загружает только несжатые",
     "the package is compressed; the game loads only stored ones"},
    {sPackagesSameId, "Пакеты с одним id %s в mods/%s: %s", "Packages with the same id %s in mods/%s: %s"},
    {sPackagesShareFile, "Пакеты %s и %s несут один и тот же файл %s", "Packages %s and %s carry the same file %s"},
    {sSharedInAll, " (всего общих: %s)", " (shared in all: %s)"},
    {sResModsOverrides, "res_mods/%s заменяет файлы пакета %s: %s",
     "res_mods/%s overrides files of the package %s: %s"},
    {sInAll, " (всего: %s)", " (in all: %s)"},
    {sMetaUtf16, "meta.xml в UTF-16, игра такой не читает", "meta.xml is in UTF-16, which the game does not read"},
    {sMetaNoRoot, "в meta.xml нет элемента <root>", "meta.xml has no <root> element"},
    {sMetaUnclosed, "в meta.xml не закрыт элемент <%s>", "meta.xml leaves the element unclosed: <%s>"},
    {sMetaNoId, "в meta.xml нет <id>", "meta.xml has no <id>"},
    {sPathsXmlTooLarge, "paths.xml больше 16 МБ", "paths.xml is larger than 16 MB"},
    {sPathsXmlUnreadable, "paths.xml не читается", "paths.xml cannot be read"},
    {sPathsXmlTooFewLines, "в paths.xml слишком мало строк", "paths.xml has too few lines"},
    {sPathsXmlNoGameFolders, "в paths.xml нет папок ./res_mods, ./mods и ./res",
     "paths.xml lacks the ./res_mods, ./mods and ./res folders"},
    {sPathsXmlTooManyLines, "в paths.xml больше %s строк", "paths.xml has more than %s lines"},
    {sPathsXmlNoPath, "в paths.xml нет пути в строке %s", "paths.xml holds no path on line %s"},
    {sIncompleteMark, " — неполно", " — incomplete"},
    {sIncompleteHint, "Не все папки удалось прочитать, число файлов и размер неполные:",
     "Some folders could not be read, so the count and size are incomplete:"},
    // Client files, settings, network, updates of the program, the error handler, start-up
    {sClientFileTooLarge, "файл больше 16 МБ: %s", "file larger than 16 MB: %s"},
    {sClientFileUnreadable, "файл не читается: %s", "cannot read the file: %s"},
    {sExecutableTooLarge, "исполняемый файл слишком велик: %s", "executable too large: %s"},
    {sSettingsTooDeep, ": вложенность глубже %s уровней", ": nested deeper than %s levels"},
    {sSettingsWriteFailed, "Не удалось записать файл настроек %s: %s", "Unable to write the settings file %s: %s"},
    {sServerAnsweredStatus, "сервер ответил кодом %s", "the server answered with status %s"},
    {sTransferStopped, "передача остановлена", "the transfer was stopped"},
    {sTransferTimedOut, "время ожидания истекло", "the transfer timed out"},
    {sAnswerTooLarge, "ответ слишком велик", "the answer is too large"},
    {sInternalError, "внутренняя ошибка", "an internal error"},
    {sNetworkError, "ошибка сети %s", "network error %s"},
    {sNewVersionFound,
     "Найдена новая версия программы. Вы можете скачать её и ознакомится со списком изменений на официальном сайте.",
     "A new version of the program has been found. You can download it and see the list of changes on the official "
     "website."},
    {sNewVersionNamed,
     "Найдена новая версия программы: %s.\r\n\r\n%sВы можете скачать новую версию и ознакомится со списком изменений "
     "на официальном сайте.",
     "Found a new version of the program: %s.\r\n\r\n%sYou can download the new version and see the list of changes on "
     "the official website."},
    {sNewVersionDownload,
     "Найдена новая версия программы: %s, перейти к скачиванию?\r\n\r\n%sВы также можете скачать новую версию "
     "программы самостоятельно и ознакомится со списком изменений на официальном сайте.",
     "Found a new version of the program: %s, start downloading?\r\n\r\n%sYou can also manually download the new "
     "version of the program and see the list of changes on the official website."},
    {sUnexpectedError, "Произошла непредвиденная ошибка, информация об ошибке приведена ниже.",
     "An unexpected error has occurred, the error information is below."},
    {sErrorSavedExit, "Данные сохранены в файл \"%s\", завершить работу программы?",
     "Data saved to the file \"%s\", exit the program?"},
    {sLogSaveFailed, "Не удалось сохранить лог в файл, возможно недоступен целевой каталог или сам файл.",
     "Failed to save the log to a file, the target directory or the file itself may not be available."},
    {sNoDisplay, "zelvar: нет дисплея для окна; консольный режим описан в 'zelvar --help'\n",
     "zelvar: no display for the window; run 'zelvar --help' for the console mode\n"},
    {sUnreadCommandLineNoDisplay,
     "zelvar: командная строка не разобрана, а дисплея для окна нет; см. 'zelvar --help'\n",
     "zelvar: the command line could not be read and there is no display for the window; see 'zelvar --help'\n"},
    {sWindowNotStarted, "zelvar: окно не запущено (%s: %s)\n", "zelvar: the window could not be started (%s: %s)\n"},
    // The console run
    {sNotWinePrefix, "Папка \"%s\" не является префиксом Wine!", "Folder \"%s\" is not a Wine prefix!"},
    {sArgumentCannotPass, "zelvar: в аргументе есть и пробелы, и оба вида кавычек, его нельзя передать: %s\n",
     "zelvar: an argument holds blanks and both kinds of quotes and cannot be passed on: %s\n"},
    {sReason, "Причина: %s", "Reason: %s"},
    {sNotLaunchedWine, "Не удалось запустить %s: программа не найдена или не запускается через wine.",
     "Could not start %s: the program is missing or wine could not start it."},
    {sNotLaunched, "Не удалось запустить %s: программа не найдена или не запускается.",
     "Could not start %s: the program is missing or could not be started."},
    {sTheGamesLauncher, "лаунчер игры", "the game's launcher"},
    {sDocumentsUnknown, "Папка документов не известна; архив будет сохранён в папке профиля: %s",
     "The Documents folder is not known; the backup goes to the profile folder: %s"},
    {sNoStaleFolders, "Устаревших папок версий нет.\n", "No stale version folders.\n"},
    {sOneModsAction, "Одно действие с модами за запуск.", "One mods action per run."},
    {sModsActionAlone, "Действие с модами не сочетается с удалением в одном запуске.",
     "A mods action does not go with a deletion in one run."},
    {sModsBackupFailed, "Бэкап не удался, ничего не перемещено: %s", "The backup failed, nothing was moved: %s"},
    {sStoppedNothingFurther, "Остановлено по запросу; дальше ничего не изменено.",
     "Stopped on request; nothing further was changed."},
    {sEntriesNotRemoved, "Не удалось удалить объектов: %s; они остались на месте.",
     "Entries that could not be removed: %s; they stay where they were."},
    {sReportNotWritten, "Не удалось записать отчёт: %s", "Could not write the report: %s"},
    {sArchiveMissing, "Архив не найден: %s", "The archive is not there: %s"},
    {sRestoringFromBackup, "Восстановление из бэкапа", "Restoring from the backup"},
    {sNoClientToRestore, "Не найден клиент, в который восстанавливать; укажите --wot-path.",
     "No client to restore into was found; name it with --wot-path."},
    {sBackupNotRestored, "Бэкап не восстановлен: %s", "The backup was not restored: %s"},
    {sGameRunning,
     "Игра запущена (%s, процесс %s). Закройте игру и её лаунчер и запустите Zelvar снова; ничего не изменено.",
     "The game is running (%s, process %s). Close the game and its launcher, then run Zelvar again; nothing was "
     "changed."},
    {sReportNotNamed, "файл отчёта не назван", "no report file is named"},
    {sReportIsTheArchive, "это архив бэкапа этого же запуска", "it is the backup archive of this same run"},
    {sReportIsAFolder, "это папка", "it is a folder"},
    {sReportIsClientFile, "файл клиента или его кэша не заменяется отчётом",
     "a file of the client or of its cache is never replaced by the report"},
    {sReportIsDeadLink, "это ссылка, которая никуда не ведёт", "it is a link that leads nowhere"},
    {sReportIsForeignFile, "файл уже есть и не является отчётом Zelvar; заменить его разрешает --report-overwrite",
     "the file exists and is not a report of Zelvar's; --report-overwrite allows replacing it"},
    {sReportInClientFolder, "отчёт не пишется в папку клиента или его кэша",
     "the report is not written into the client's folder or its cache folder"},
    {sReportFolderMissing, "нет такой папки", "its folder does not exist"},
    {sReportRefused, "Отчёт сюда не пишется, ничего не сделано: %s",
     "The report may not go there; nothing was done: %s"},
    {sOutputNotAccepted, "вывод не принят", "the output was not accepted"},
    {sStandardOutputFailed, "Не удалось записать в стандартный вывод: %s", "Could not write to standard output: %s"},
    {sNoOneToAnswer, "zelvar: ответить некому, принят ответ «Нет»\n", "zelvar: no terminal to answer, taking No\n"},
    {sAnswerYesNoCancel, "[д]а / [н]ет / [о]тмена: ", "[y]es / [n]o / [c]ancel: "},
    {sAnswerYesNo, "[д]а / [н]ет: ", "[y]es / [n]o: "},
    {sOrSigterm, " или SIGTERM", " or SIGTERM"},
    {sNoDisplayMark, " (нет дисплея)", " (no display)"},
    {sUsageHead,
     "Использование: zelvar [ПАРАМЕТР]...\nБез параметров Zelvar открывает окно; с параметрами работает в "
     "терминале.\n\nПараметры:\n",
     "Usage: zelvar [OPTION]...\nWithout options Zelvar opens its window; with options it runs in the "
     "terminal.\n\nOptions:\n"},
    {sUsageNotes,
     "\nФлаг можно задать и как --enable-ИМЯ или --disable-ИМЯ, а /ИМЯ равно --ИМЯ.\nПуть с пробелами берите в "
     "кавычки: без них слова пути собираются одно за другим,\nпока не назовут существующий файл.\n--report никогда не "
     "пишет в папку клиента или его кэша и не заменяет ни архив этого\nже запуска, ни устройство (в устройство или "
     "канал отчёт пишется как есть); файл, который не\nявляется отчётом Zelvar (JSON-объектом с ключами \"result\" и "
     "\"client\" или \"Restore\"\nи \"ClientPath\"), он заменяет только с --report-overwrite.\n\nКоды завершения:\n",
     "\nA flag may also be given as --enable-NAME or --disable-NAME, and /NAME is --NAME.\nPut a path with blanks in "
     "quotes: without them its words are taken in one by one\nuntil they name an existing file.\n--report never writes "
     "into the client's folder or its cache folder and never replaces\nthe run's own archive or a device (a device or "
     "a pipe is written into); a file that\nis not a report of Zelvar's (a JSON object with the keys \"result\" and "
     "\"client\", or\n\"Restore\" and \"ClientPath\") it replaces only with --report-overwrite.\n\nExit codes:\n"},
    // The console's options and exit codes
    {sHelpNoProgress, "не показывать строку хода работы", "do not show the progress line"},
    {sHelpNoError, "не показывать сообщения об ошибках самого запуска", "show none of the run's own error messages"},
    {sHelpWotPath, "клиент: его папка или его WorldOfTanks.exe (обязательно)",
     "the client: its folder or its WorldOfTanks.exe (required)"},
    {sHelpNotDelPreference, "сохранить preferences.xml и preferences_ct.xml при удалении кэша",
     "keep preferences.xml and preferences_ct.xml when deleting the cache"},
    {sHelpNotDelXvmTokens, "сохранить файлы в xvm/tokens/ при удалении кэша",
     "keep the files under xvm/tokens/ when deleting the cache"},
    {sHelpNotConnectServer, "не обращаться к серверу обновлений игры", "do not ask the game's update server"},
    {sHelpNotDownloadExtendedList, "не загружать расширенный список мест модов",
     "do not download the extended list of mod places"},
    {sHelpNotSendStats, "не отправлять статистику использования", "send no usage statistics"},
    {sHelpBackupInternalMods, "бэкап папок mods и res_mods", "back up the mods and res_mods folders"},
    {sHelpBackupExternalMods, "бэкап внешних модов", "back up the external mods"},
    {sHelpBackupCacheFolder, "бэкап кэша игры", "back up the game cache"},
    {sHelpBackupLogFiles, "бэкап логов и временных файлов", "back up the log and temporary files"},
    {sHelpBackupScreenshotsFiles, "бэкап скриншотов", "back up the screenshots"},
    {sHelpBackupWotReplaysFiles, "бэкап реплеев", "back up the replays"},
    {sHelpBackupAll, "все шесть бэкапов выше", "all six backups above"},
    {sHelpBackupPath, "папка архива бэкапа", "folder of the backup archive"},
    {sHelpBackupFileName, "имя файла архива бэкапа, как дано", "file name of the backup archive, used as given"},
    {sHelpBackupOverwrite, "разрешить заменить уже существующий ZIP-архив, названный --backup-file-name",
     "allow replacing an existing ZIP archive named by --backup-file-name"},
    {sHelpBackupCompressRatio, "сжатие: 0 без сжатия, 1 быстрое, 5 обычное, 7 максимальное; другое число даёт 1",
     "compression: 0 stored, 1 fast, 5 normal, 7 maximum; any other number gives 1"},
    {sHelpDelInternalMods, "удалить папки mods и res_mods", "delete the mods and res_mods folders"},
    {sHelpDelExternalMods, "удалить внешние моды", "delete the external mods"},
    {sHelpDelModifiedPathsXml, "восстановить изменённый paths.xml", "repair a modified paths.xml"},
    {sHelpDelCacheFolder, "удалить кэш игры", "delete the game cache"},
    {sHelpDelUpdatesFiles, "удалить загруженные лаунчером обновления", "delete the launcher's update downloads"},
    {sHelpDelLogFiles, "удалить логи и временные файлы", "delete the log and temporary files"},
    {sHelpDelScreenshotsFiles, "удалить скриншоты", "delete the screenshots"},
    {sHelpDelWotReplaysFiles, "удалить реплеи", "delete the replays"},
    {sHelpDelAll, "все восемь удалений выше", "all eight deletions above"},
    {sHelpDelStaleVersions,
     "удалить только устаревшие папки версий в mods и res_mods (текущие никогда); с бэкапом, если задан "
     "--backup-internal-mods",
     "delete only the stale version folders of mods and res_mods (never the current ones); backed up first with "
     "--backup-internal-mods"},
    {sHelpListMods, "перечислить пакеты .wotmod по meta.xml, устаревшие папки версий и помехи модов друг другу",
     "list the .wotmod packages by their meta.xml, the stale version folders and what mods override in each other"},
    {sHelpDisableMod, "выключить пакет .wotmod (id из meta.xml или имя файла): переименовать в .wotmod.disabled",
     "turn a .wotmod package off (its meta.xml id or file name): rename it to .wotmod.disabled"},
    {sHelpEnableMod, "включить выключенный пакет снова", "turn a disabled package on again"},
    {sHelpDisableAllMods,
     "безопасный режим: убрать все включённые пакеты текущей папки и содержимое res_mods текущей версии в папку "
     "zelvar-safe-mode клиента",
     "safe mode: set every enabled package of the current folder and the current res_mods content aside into the "
     "client's zelvar-safe-mode folder"},
    {sHelpEnableAllMods,
     "выйти из безопасного режима, вернув убранное; вне его включить все выключенные пакеты текущей папки",
     "leave safe mode, bringing back what it set aside; outside it, turn on every disabled package of the current "
     "folder"},
    {sHelpCarryOverMods,
     "перенести пакеты и файлы res_mods устаревшей папки версии (без VERSION: новейшей старше текущей) в текущую; "
     "пакет с id, который там уже есть, остаётся на месте",
     "move the packages and res_mods files of a stale version folder (without VERSION: the newest one older than the "
     "current) into the current one; a package whose id is there already stays"},
    {sHelpCarryOverNewer, "при переносе пакет с тем же id переносится, если он новее, а текущий выключается",
     "when carrying over, a package of the same id comes over when it is newer, and the current one is turned off"},
    {sHelpCarryOverCopy, "при переносе копировать, а не перемещать: устаревшая папка остаётся как есть",
     "when carrying over, copy rather than move: the stale folder stays as it is"},
    {sHelpRunGameLauncher, "запустить лаунчер клиента и завершить работу", "start the client's launcher and end"},
    {sHelpRunLgc, "запустить Lesta Game Center и завершить работу", "start Lesta Game Center and end"},
    {sHelpRunWgc, "запустить Wargaming.net Game Center и завершить работу", "start Wargaming.net Game Center and end"},
    {sHelpReport, "записать сканирование (и удалённое) в JSON; - означает стандартный вывод",
     "write the scan (and what was deleted) as JSON; - is standard output"},
    {sHelpReportOverwrite, "разрешить заменить отчётом существующий файл, который не является отчётом Zelvar",
     "allow the report to replace an existing file that is not a report of Zelvar's"},
    {sHelpClientInfo, "вывести найденный клиент в JSON и завершить работу", "print the located client as JSON and end"},
    {sHelpDryRun, "пройти бэкап и удаление, ничего не меняя, и сообщить, что было бы удалено",
     "go through backup and deletion without changing anything; report what would be removed"},
    {sHelpRestore, "вернуть файлы бэкапа Zelvar на их места (с --wot-path: в этот клиент) и завершить работу",
     "put the files of a Zelvar backup back where they came from (with --wot-path: into that client) and end"},
    {sHelpRestoreOverwrite, "при восстановлении заменять существующие файлы с другим содержимым",
     "when restoring, replace existing files whose content differs"},
    {sHelpWinePrefix, "префикс Wine, в котором находится клиент", "the Wine prefix that holds the client"},
    {sHelpHelp, "показать эту справку и завершить работу", "print this help and end"},
    {sHelpVersion, "показать версию программы и завершить работу", "print the program's version and end"},
    {sExitSuccess, "успешно", "success"},
    {sExitUsage, "командная строка не разобрана, а окно открыть нельзя",
     "the command line could not be read and no window could open"},
    {sExitClientNotFound, "нет --wot-path или сведения о клиенте не прочитаны",
     "no --wot-path, or the client could not be read"},
    {sExitExeMissing, "в папке клиента нет WorldOfTanks.exe", "WorldOfTanks.exe is not in the client folder"},
    {sExitScanFailed, "клиент не распознан или повреждён", "the client was not recognised or is damaged"},
    {sExitBackupFailed,
     "бэкап не создан или его файл отклонён (ничего не удалено), файл отчёта отклонён (ничего не сделано), или архив "
     "для восстановления не читается, не проходит проверку или не является бэкапом Zelvar",
     "the backup could not be written or its file was refused (nothing was deleted), the report's file was refused "
     "(nothing was done), or the archive to restore cannot be read, fails its test or is no Zelvar backup"},
    {sExitDeleteFailed, "удаление остановлено ошибкой", "the deletion stopped on an error"},
    {sExitStopped, "остановлено по Ctrl-C", "stopped by Ctrl-C"},
    {sExitLaunchFailed, "лаунчер или Game Center не найден или не запустился",
     "the launcher or Game Center is missing or did not start"},
    {sExitNoWindow, "окно открыть нельзя", "the window cannot open here"},
    {sExitReportFailed, "всё прошло, но отчёт или вывод записать не удалось",
     "everything else went well, but the report or the output could not be written"},
    {sExitRestoreIncomplete, "восстановлено не всё: конфликты или отказы",
     "conflicts or refusals left entries of the backup unrestored"},
    {sExitGameRunning, "игра или лаунчер этого клиента запущены: ничего не изменено",
     "the client's game or launcher runs: nothing was changed"},
    {sExitModNotFound, "действию с модами не нашлось пакета этого id или устаревшей папки этой версии",
     "the mods action found no package of that id or no stale folder of that version"},
    {sExitModActionIncomplete, "действие с модами оставило часть файлов на месте",
     "the mods action left some files where they were"},
    // The cleanup's plan and summary
    {sFilesAndSize, "файлов: %s, %s", "%s files, %s"},
    {sFilesAndFolders, "файлов: %s, папок: %s", "%s files and %s folders"},
    {sFilesFoldersAndSize, "файлов: %s, папок: %s, %s", "%s files and %s folders, %s"},
    {sArchiveLine, "Архив: %s\n", "Archive: %s\n"},
    {sNotInArchive, "  - %s (не в архиве: %s)\n", "  - %s (not in the archive: %s)\n"},
    {sPlanDryRun, "Будет удалено (пробный запуск):\n", "To be deleted (dry run):\n"},
    {sPlan, "Будет удалено:\n", "To be deleted:\n"},
    {sRecords, "записей: %s", "%s records"},
    {sNotBackedUpMark, " (без бэкапа)", " (not backed up)"},
    {sPlanTotal, "Всего: %s\n", "Total: %s\n"},
    {sNoBackup, "Без бэкапа.\n", "No backup.\n"},
    {sBackupFailedDeleting, "Не удалось создать бэкап, операция удаления отменена.",
     "Could not create the backup, the delete operation was canceled."},
    {sBackupFailed, "Не удалось создать бэкап, операция отменена.",
     "Could not create the backup, the operation was canceled."},
    {sNoArchiveKept, "Архив не сохранён; прежний файл с этим именем не тронут.",
     "No archive was kept; an earlier file of that name is as it was."},
    {sRemovedSummary, "Удалено: %s, не удалось удалить: %s, отказано: %s, освобождено: %s\n",
     "Removed: %s, could not be removed: %s, refused: %s, freed: %s\n"},
    {sRemovedSummaryDryRun, "Будет удалено: %s, не удалось удалить: %s, отказано: %s, освобождено: %s\n",
     "To be removed: %s, could not be removed: %s, refused: %s, freed: %s\n"},
    {sStoppedOnRequest, "Остановлено по запросу. ", "Stopped on request. "},
    {sDeletedWithoutBackup, "Удалено без бэкапа: %s, %s\n", "Deleted without a backup: %s, %s\n"},
    {sDeletedWithoutBackupDryRun, "Будет удалено без бэкапа: %s, %s\n", "To be deleted without a backup: %s, %s\n"},
    // The window's questions, summaries, file questions and mods items
    {sOverwriteBackup, "Файл бэкапа уже существует и будет перезаписан. Продолжить?",
     "Backup file already exists and will be overwritten. Continue?"},
    {sStoppedNothingDeleted, "Остановлено по запросу; ничего не удалено.", "Stopped on request; nothing was deleted."},
    {sRestoreAction, "Восстановить…", "Restore…"},
    {sOpenFolderAction, "Открыть папку", "Open folder"},
    {sDeleteChecked, "Удалить отмеченные файлы?", "Delete the checked files?"},
    {sBackupBeforeDelete, "Создать архив с бэкапом всех удаляемых файлов?",
     "Create archive with backup of all deleting files?"},
    {sBackupByOptions, "Создать архив с бэкапом согласно выбранным опциям?",
     "Create archive with backup according to the selected options?"},
    {sStoppedNothingMoved, "Остановлено по запросу; ничего не перемещено.", "Stopped on request; nothing was moved."},
    {sStop, "Стоп", "Stop"},
    {sStopping, "Остановка…", "Stopping…"},
    {sChooseBackupTitle, "Выберите бэкап Zelvar", "Choose a Zelvar backup"},
    {sBackupFilter, "Архивы (*.zip)|*.zip|Все файлы (*.*)|*.*", "Archive-files (*.zip)|*.zip|All files (*.*)|*.*"},
    {sRestoreFromBackup, "Восстановить из бэкапа…", "Restore from backup…"},
    {sSafeModeOn, "Безопасный режим: убрать все моды", "Safe mode: set all mods aside"},
    {sSafeModeOnHint,
     "Убрать все включённые пакеты текущей папки mods и файлы res_mods текущей версии в папку zelvar-safe-mode "
     "клиента; сначала их бэкап",
     "Set every enabled package of the current mods folder and the current res_mods files aside into the client's "
     "zelvar-safe-mode folder; backed up first"},
    {sSafeModeOff, "Выйти из безопасного режима", "Leave safe mode"},
    {sSafeModeOffHint, "Вернуть убранное безопасным режимом; вне его включить все выключенные пакеты текущей папки",
     "Bring back what safe mode set aside; outside it, turn on every disabled package of the current folder"},
    {sCarryOverMods, "Перенести моды из прошлой версии", "Carry mods over from the last version"},
    {sCarryOverModsHint,
     "Перенести пакеты и файлы res_mods новейшей устаревшей папки версии в текущую; пакет с id, который там уже есть, "
     "остаётся на месте",
     "Move the packages and res_mods files of the newest stale version folder into the current one; a package whose id "
     "is there already stays"},
    {sDisableMod, "Отключить", "Disable"},
    {sEnableMod, "Включить", "Enable"},
    {sPackageHintId, "Идентификатор: %s", "id: %s"},
    {sPackageHintVersion, "Версия: %s", "Version: %s"},
    {sPackageHintDescription, "Описание: %s", "Description: %s"},
    {sPackageHintFile, "Файл: %s", "File: %s"},
    {sPackageHintProblem, "Проблема: %s", "Problem: %s"},
    {sPackageHintDisabled, "Отключён: игра его не загружает", "Disabled: the game does not load it"},
    {sPackageHintStale, "Лежит в папке %s, которую клиент больше не загружает",
     "Lies in the folder %s, which the client no longer loads"},
    {sNodeStaleFolder,
     "Папка %s осталась от прошлой версии игры: клиент её больше не загружает. Отметка удаляет только эту папку, "
     "текущая остаётся как есть",
     "The folder %s is left from an earlier version of the game: the client no longer loads it. Checking it deletes "
     "only this folder, the current one stays as it is"},
    {sModWarningsLine, "Предупреждения о модах: %s", "Mod warnings: %s"},
    {sSafeModeLine, "Безопасный режим включён: убрано %s файлов", "Safe mode is on: %s files set aside"},
    // The mods listing and the mods actions
    {sLoadedByGame, " (загружается игрой)", " (loaded by the game)"},
    {sLeftFrom, " (осталось от %s)", " (left from %s)"},
    {sPackagesAndSize, ": %s пакетов, %s\n", ": %s packages, %s\n"},
    {sNoPackages, "Пакетов .wotmod нет.\n", "No .wotmod packages.\n"},
    {sLoadedByGameFiles, " (загружается игрой): %s файлов, %s\n", " (loaded by the game): %s files, %s\n"},
    {sInTheFolderItself, "(в самой папке)", "(in the folder itself)"},
    {sFilesCountSize, "%s файлов, %s\n", "%s files, %s\n"},
    {sSafeModeIsOn, "\nБезопасный режим включён: убрано в %s/ %s файлов, %s (вернуть: --enable-all-mods)\n",
     "\nSafe mode is on: set aside in %s/ %s files, %s (back with --enable-all-mods)\n"},
    {sStaleFoldersHeading, "\nУстаревшие папки версий:\n", "\nStale version folders:\n"},
    {sWarningsHeading, "\nПредупреждения:\n", "\nWarnings:\n"},
    {sStalePackagesNode, "Осталось от %s — пакетов: %s, %s", "Left from %s: %s packages, %s"},
    {sStaleFilesNode, "Осталось от %s — файлов: %s, %s", "Left from %s: %s files, %s"},
    {sKeptLine, "  = оставлен: %s (%s)\n", "  = kept: %s (%s)\n"},
    {sNothingToDo, "Делать нечего.\n", "Nothing to do.\n"},
    {sMovedSummary, "Перемещено: %s, оставлено на месте: %s\n", "Moved: %s, left where they were: %s\n"},
    {sMovedSummaryDryRun, "Будет перемещено: %s, оставлено на месте: %s\n",
     "To be moved: %s, left where they were: %s\n"},
    {sModsBackupLine, "Бэкап (отмена через --restore): %s\n", "Backup (undo with --restore): %s\n"},
    {sModsBackupLineDryRun, "Бэкап будет: %s\n", "Backup to be written: %s\n"},
    {sFilesToMove, "Переместить файлов: %s", "Files to move: %s"},
    {sFilesToKeep, ", оставить на месте: %s", ", to keep where they are: %s"},
    {sMoveBackupFirst, ".\nСначала их бэкап: %s\nОтменить можно восстановлением из него. Продолжить?",
     ".\nFirst their backup: %s\nRestoring it undoes the action. Go on?"},
    {sSomethingAtTarget, "на месте назначения уже есть %s", "something is already at %s"},
    {sNoSuchPackage, "В текущей папке модов нет пакета с таким id или именем файла: %s",
     "No package of the current mods folder has this id or file name: %s"},
    {sNoModsVersionFolder, "paths.xml клиента не называет папку версии модов.",
     "The client's paths.xml names no version folder for mods."},
    {sCurrentVersionFolder, "Это текущая папка версии: %s", "That is the current version folder: %s"},
    {sNoStaleOfVersion, "Устаревшей папки этой версии нет: %s", "No stale version folder of this version: %s"},
    {sNoOlderStale, "Нет устаревшей папки версии старше текущей.",
     "No stale version folder older than the current one."},
    {sCurrentFolderHolds, "в текущей папке уже есть %s", "the current folder holds %s"},
    {sOutsideClient, "Вне папки клиента: %s", "Outside the client's folder: %s"},
    {sNotInTestedArchive, "его нет в проверенном архиве", "the tested archive does not hold it"},
    // The restore, its window and the carried 7-Zip library
    {sRestoreDiskFull, "Диск заполнен: не восстановлено записей бэкапа: %s",
     "The disk is full: entries of the backup not restored: %s"},
    {sRestoredSummary, "Восстановлено: %s, конфликтов: %s, пропущено: %s\n",
     "Restored: %s, conflicts: %s, skipped: %s\n"},
    {sRestoredSummaryDryRun, "Будет восстановлено: %s, конфликтов: %s, пропущено: %s\n",
     "To be restored: %s, conflicts: %s, skipped: %s\n"},
    {sUndoneMoves, "Убрано перемещённых действием с модами: %s\n", "Moved by the mods action, taken away: %s\n"},
    {sUndoneMovesDryRun, "Будет убрано перемещённых действием с модами: %s\n",
     "Moved by the mods action, to be taken away: %s\n"},
    {sStoppedOnRequestLine, "Остановлено по запросу.\n", "Stopped on request.\n"},
    {sConflictKeptLine, "  ≠ %s (другое содержимое, оставлен)\n", "  ≠ %s (other content, kept)\n"},
    {sAndMoreLine, "  … и ещё %s\n", "  … and %s more\n"},
    {sRestoreTitle, "Восстановление из бэкапа", "Restore from backup"},
    {sWhatComesBack, "Что вернётся", "What comes back"},
    {sSizeColumn, "Размер", "Size"},
    {sArchiveName, "Архив: %s", "Archive: %s"},
    {sRestoreButton, "Восстановить", "Restore"},
    {sCloseButton, "Закрыть", "Close"},
    {sBackupCannotRestore, "Бэкап нельзя восстановить: %s", "The backup cannot be restored: %s"},
    {sReadingStopped, "\nЧтение остановлено: список неполон, восстановить нельзя.",
     "\nReading stopped: the list is incomplete and cannot be restored."},
    {sChooseClientFirst, "Сначала выберите клиент игры.", "Choose the game client first."},
    {sClientFolderGroup, "Папка клиента", "Client folder"},
    {sGameCacheGroup, "Кэш игры", "Game cache"},
    {sOtherPlacesGroup, "Другие места", "Other places"},
    {sGroupCount, "%s (%s файл(ов), %s)", "%s (%s file(s), %s)"},
    {sConflictHere, "  — другое содержимое, будет оставлен", "  — other content here, kept"},
    {sRestoreNote, "Архив: %s\nВернётся: %s, конфликтов: %s, не может быть восстановлено: %s",
     "Archive: %s\nComes back: %s, conflicts: %s, cannot be restored: %s"},
    {sConflictQuestion, "Эти файлы уже есть, и их содержимое отличается от бэкапа:\n",
     "These files are here already, with other content than in the backup:\n"},
    {sReplaceConflicts, "\nЗаменить их файлами из бэкапа?", "\nReplace them with the files of the backup?"},
    {sLibraryCannotWrite, "библиотеку 7-Zip нельзя записать в %s: %s", "7-Zip's library cannot be written to %s: %s"},
    {sLibraryCannotRead, "записанную библиотеку 7-Zip нельзя прочитать: %s: %s",
     "the written 7-Zip library cannot be read: %s: %s"},
    {sLibraryTampered,
     "библиотека 7-Zip внутри программы повреждена или подменена: её SHA-256 %s вместо %s. Она удалена и не загружена.",
     "7-Zip's library inside the program is damaged or was replaced: its SHA-256 is %s instead of %s. It was removed "
     "and not loaded."},
    {sLibraryRefusedHelp,
     "Для резервных копий и восстановления положите 7z.dll рядом с программой или скачайте Zelvar заново.",
     "For backups and restores put 7z.dll beside the program, or download Zelvar again."},
};
// kPairs is declared without a bound, so its size is whatever number of rows is written. With too
// few, the loops that run to kTextCount would index past the end; with too many, the last rows
// could never be asked for. An identifier added without its pair, or a pair without its
// identifier, therefore stops the build.
static_assert(std::size(kPairs) == kTextCount, "one pair for every text identifier");

// Guards the lookup by index: Text takes row id without comparing identifiers, so two exchanged
// rows would each show the other's text. If rows 3 and 4 were exchanged, the walk would return
// false at i = 3. A repeated identifier fails as well, since it can equal the position of only one
// of its rows. It has to stay constexpr for the static_assert that calls it.
constexpr bool InIdOrder() {
  // Relies on the size check above for its bound. During constant evaluation an index past the end
  // of the array is an error of its own, so a short table cannot get through here either.
  for (int i = 0; i < kTextCount; ++i)
    if (kPairs[i].id != i) return false;
  // Reached only when the identifiers run 0, 1, 2 and so on without a gap up to kTextCount - 1,
  // which is also the range Text accepts.
  return true;
}
// Evaluated by the compiler, so it costs nothing at run time. In practice a new text goes into
// kPairs at the very place its identifier has in TextId; appending it at the end works only if the
// identifier is the last one too.
static_assert(InIdOrder(), "the pairs follow the order of TextId");

using Table = std::array<std::array<std::string, 2>, kTextCount>;

// The table's paths are written the Windows way; elsewhere a backslash would be read as
// part of a name, so they are shown with the native separator.
std::string WithNativeSeparators(std::string text) {
#ifndef _WIN32
  // Going byte by byte also works for the Cyrillic texts: in UTF-8 the bytes of a multi-byte
  // character are all 0x80 or above and never equal a backslash. Escapes such as "\r\n" are
  // already control characters at this point and stay as they are. Every backslash is replaced,
  // whether it belongs to a path or not, so outside Windows no text of the table can show one. The
  // button text for the mods folder reads "mods/" there.
  for (char& c : text)
    if (c == '\\') c = '/';
#endif
  // On Windows the loop is not compiled and the text comes back as it was written. Elsewhere its
  // length is the same too, as one byte replaces one byte. The parameter is the function's own
  // string, built from the literal, so it can be changed here and then moved out.
  return text;
}

// The table is built by the first call, not at program start, so a static object of another source
// file may already ask for a text while it is being constructed. The language guarantees that one
// thread builds it while others arriving at the same time wait. After that it is only read, which
// is why lookups from several threads need no lock.
const Table& Strings() {
  // The lambda is called on the spot, so the table can be const although a loop fills it. Both
  // languages are built together: switching the language later rebuilds nothing, and a reference
  // taken in the earlier language stays valid.
  static const Table table = [] {
    // Starts as kTextCount pairs of empty strings. Both dimensions are std::array, so the number
    // of entries is fixed and no element is ever moved by growth, which the references given out
    // by Text depend on.
    Table t;
    // The outer index is the identifier, the inner one the language, and the order inside the
    // braces decides which is which: the entry for sScan becomes {"Сканировать", "Scan"}.
    // Separators are converted here, once per text, so that Text can return a plain reference
    // instead of converting at each call.
    for (int i = 0; i < kTextCount; ++i)
      t[i] = {WithNativeSeparators(kPairs[i].russian), WithNativeSeparators(kPairs[i].english)};
    // Returning the local by name lets the compiler build it in place or move it; the strings are
    // not copied a second time.
    return t;
  }();
  // From the second call on, this return is all that happens, so asking for a text allocates
  // nothing.
  return table;
}

// Text returns a reference, so it needs an object that outlives the call when an identifier is out
// of range; a temporary empty string would leave the caller with a dangling reference.
const std::string kNoText;

}  // namespace

// The reference points into the shared table and stays valid while the program runs, so a caller
// may keep it without a copy, as JobText does with its step texts. Places marked %s are not
// filled: a text that has them comes back with the marks still in it and belongs in TextWith.
const std::string& Text(TextId id, unsigned language) {
  // Both ends are tested because operator[] of std::array checks nothing, and a negative
  // identifier would turn into a huge index. The last valid one is kTextCount - 1. A wrong
  // identifier thus gives an empty text and no error, so it shows up as a blank in the interface.
  if (id < 0 || id >= kTextCount) return kNoText;
  // Reducing the language to 0 or 1 keeps the inner index within the pair whatever number is
  // passed: 0 gives Russian, 1 and also 7 give English. FormatCount divides the languages in the
  // same way, so a count and the words around it agree.
  return Strings()[id][language == 0 ? 0 : 1];
}

// Puts each value in place of the next %s: sCountOfTotal in English with "5" and "9" gives "5 of
// 9". This is not printf: %s is the only mark it knows, other percent signs stay, and numbers must
// arrive as text, as JobText passes the results of FormatCount. The values are views read only
// during the call, so temporaries made in the argument list live long enough.
std::string TextWith(TextId id, unsigned language, std::initializer_list<std::string_view> values) {
  // A copy, because the table's string is shared by every caller and must keep its marks for the
  // next call. For an identifier out of range the copy is empty, the loop ends at its first value
  // and the result is empty as well.
  std::string text = Text(id, language);
  // Declared outside the loop on purpose: the position carries over from one value to the next,
  // and that is what makes the values fill the places in order.
  std::size_t at = 0;
  // The loop runs over the values, not over the places. With fewer values than places the
  // remaining marks stay visible: sFileNotFound without a value reads "File %s not found!" in
  // English.
  for (const std::string_view value : values) {
    // Starting exactly at the end of the text is allowed and finds nothing. That happens after a
    // place that closes its text, as in "Version: %s", when another value follows.
    at = text.find("%s", at);
    // Values beyond the last place are dropped without a sign. The test has to come before the
    // replacement, since std::string::replace throws std::out_of_range for a position past the
    // end.
    if (at == std::string::npos) break;
    // The 2 is the length of "%s". The value may be shorter or longer than that, even empty, in
    // which case the mark simply disappears: with an empty second value, the line break of
    // sNewVersionNamed is followed directly by "You can download".
    text.replace(at, 2, value);
    // Steps over the inserted value, so a "%s" inside it, which a file name may contain, is not
    // taken for a place. With "a%s.txt" and "busy", sNotInArchive has its first mark at position
    // 4; the value is 7 long, the search goes on from 11 and "busy" lands in the second place.
    // Searching from 4 again would put it into the file name.
    at += value.size();
  }
  // The filled text belongs to the caller, unlike the reference Text gives, and later calls do not
  // affect it.
  return text;
}

// Gives the same text as Text, except that for lesta the names listed in kSwaps are replaced in
// the three texts that have rows there. Any other identifier comes back unchanged even with lesta
// set, so a further text naming the publisher needs its own row. No values are filled in, and none
// of the three texts has a %s place.
std::string PublisherText(TextId id, bool lesta, unsigned language) {
  // The copy is taken after the separators were converted, so its paths may hold '/' or '\\'
  // depending on the platform. The names searched for below contain neither, which lets the same
  // rows work on both.
  std::string text = Text(id, language);
  // The table itself is written with Wargaming's names, so without lesta there is nothing to
  // replace.
  if (!lesta) return text;
  // One replacement, bound to one text: inside the text Id, each From becomes To. The struct is
  // local because only the loop below uses it.
  struct RSwap {
    // Need not be unique. sKeepPreferencesHint has two rows, one for the publisher's folder and
    // one for the game's, and the later row works on what the earlier one left.
    TextId Id;
    // Views of string literals, so they stay valid for the whole run and fit a constexpr array.
    // From must not be empty: an empty text is found at every position, and the replacing loop
    // would never end.
    std::string_view From, To;
  };
  // From must match the wording in kPairs exactly, including case: sKeepPreferencesHint has
  // "Wargaming.net", while sLaunchGameCenterHint has "Wargaming.Net". A pattern that no longer
  // matches is no error, the old name just stays, so whoever rewords one of these texts must look
  // here too. One row covers both languages because the Russian texts write these names in Latin
  // letters as well.
  static constexpr RSwap kSwaps[] = {
      {sServerDownloadFailed, "WG", "Lesta"},
      {sKeepPreferencesHint, "Wargaming.net", "Lesta"},
      {sKeepPreferencesHint, "WorldOfTanks", "MirTankov"},
      {sLaunchGameCenterHint, "Wargaming.Net", "Lesta Games"},
  };
  // Goes through all rows and does not stop at the first match, because of texts with two rows.
  // The hint about preferences ends in Wargaming.net and WorldOfTanks as folder names; the second
  // row turns the former into Lesta, the third turns the latter into MirTankov. Neither
  // replacement contains a name another row of this text looks for, so the order of the two does
  // not matter.
  for (const RSwap& swap : kSwaps) {
    // Keeps a short pattern away from texts it was not meant for: "WG" also occurs in "Download
    // WGCheck", where it is part of a program's name and has to stay.
    if (swap.Id != id) continue;
    // Replaces every occurrence, not just the first. The English sServerDownloadFailed has "WG"
    // twice, so it becomes "from Lesta update server" and "The Lesta server", 6 bytes longer in
    // all. Each search resumes behind the inserted name: a To that contained its own From would
    // otherwise be found again without end. When nothing is found at the start, the body never
    // runs.
    for (std::size_t at = text.find(swap.From); at != std::string::npos; at = text.find(swap.From, at + swap.To.size()))
      text.replace(at, swap.From.size(), swap.To);
  }
  // Also reached by identifiers without a row, whose text is still exactly what Text gave.
  return text;
}

}  // namespace zelvar
