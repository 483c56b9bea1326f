// The bilingual text table: texts that several windows and messages share.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zelvar {

enum TextId : int {
  sVersionLine,
  sPathHint,
  sNodeSummary,
  sNodeModsFolders,
  sNodeMods,
  sNodeResMods,
  sNodePathsXml,
  sNodeExternalMods,
  sNodeCache,
  sNodeUpdates,
  sNodeTempFiles,
  sNodeScreenshots,
  sNodeReplays,
  sDebugMode,
  sOptions,
  sKeepPreferences,
  sKeepPreferencesHint,
  sArchiveBackup,
  sArchiveBackupHint,
  sComponents,
  sScan,
  sScanHint,
  sDelete,
  sDeleteHint,
  sLaunchGameCenter,
  sLaunchGameCenterHint,
  sDownloadClient,
  sDownloadClientHint,
  sDownloadWGCheck,
  sDownloadWGCheckHint,
  sHomeSite,
  sServerFileInfoHint,
  sSwitchLanguage,
  sOpenFolder,
  sCreateBackup,
  sSettings,
  sScanOnStartup,
  sConnectUpdateServer,
  sDownloadExtendedList,
  sRememberClient,
  sRememberComponents,
  sSearchClient,
  sInCurrentFolder,
  sInRegistry,
  sBackup,
  sUniqueNames,
  sCompressionRatio,
  sRatioNone,
  sRatioFast,
  sRatioNormal,
  sRatioMaximum,
  sCheckUpdates,
  sSendStatistics,
  sOpenBackupFolder,
  sOpenGameFolder,
  sOpenModsFolder,
  sOpenResModsFolder,
  sClientNotFound,
  sClientCorrupted,
  sNoModsFound,
  sScanning,
  sBackupCompression,
  sDeletingFiles,
  sLoadingFromServer,
  sCheckingArchive,
  sReadingBackup,
  sRestoringBackup,
  sFilesFound,
  sCountOfTotal,
  sServerFileList,
  sSettingsReadError,
  sFileNotFound,
  sClientInfoError,
  sServerDownloadFailed,
  sServerListsMismatch,
  sServerListsShort,
  sMoreFiles,
  sListCapNote,
  sListCapWarning,
  sOpenFailed,
  sOpenerMissing,
  sStartFailed,
  sWineMissing,
  sNoStatisticsId,
  sNoUpdateAddress,
  sNoExtendedListAddress,
  sLanguageRussianHint,
  sLanguageEnglishHint,
  sBackupBoxesNote,
  sServerUnreachable,
  sServerListsMismatchLine,
  sSpaceSegment,
  sSpaceChecked,
  sSpaceUnchecked,
  sSpaceTotal,
  sCollapseAll,
  sExpandAll,
  sChooseClientHint,
  sChooseBackupFileHint,
  sConsoleOnlyNotice,
  kTextCount
};

// The text of an entry in the current language (LanguageIndex).
const std::string& Text(TextId id);
// The text of an entry in a given language: 0 Russian, 1 English.
const std::string& Text(TextId id, unsigned language);
// The text of an entry in the current language with each "%s" replaced by the next value;
// a value is never searched for "%s" itself.
std::string TextWith(TextId id, std::initializer_list<std::string_view> values);
std::string TextWith(TextId id, unsigned language, std::initializer_list<std::string_view> values);
// The text of an entry in the current language as it reads for a client of Lesta's
// ("Мир танков"): the publisher, its update server and its per-user folder are Lesta's
// where the entry names Wargaming's. Every other entry, and any entry for a Wargaming
// client, is the text itself.
std::string PublisherText(TextId id, bool lesta);
std::string PublisherText(TextId id, bool lesta, unsigned language);

}  // namespace zelvar
