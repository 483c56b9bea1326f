/*
 * Fills the state of the main window's controls from tables, and turns a control back into what it
 * stands for. FillControls writes the captions and hints first, then lays the enable rules, the
 * settings' check marks and the limits of the build over them, so a later write wins over an
 * earlier one. SettingOf, CompressLevelOf and RegionOf read the same tables in the other
 * direction, so a click changes the very value the control shows. The language is taken from the
 * state, which has to hold it beforehand.
 */
#include "frontend/WindowControls.h"

#include "core/Texts.h"
#include "frontend/HintText.h"
#include "settings/CompressionLevel.h"
#include "settings/ProgramVersion.h"

#include <iterator>

namespace zelvar {
namespace {

// Pairs a control with a pointer to a bool member of the settings, so one table serves for reading
// in FillControls and for writing through SettingOf. KeepPreferences and DebugMode have no row:
// the first stands for two settings at once, the second is switched through the window logic's
// SetDebugMode.
struct RSettingControl {
  TControl Control;
  bool RSettingsGlobals::*Setting;
};

// The backup boxes and the settings items: each shows one setting and writes it.
constexpr RSettingControl kSettingControls[] = {
    {TControl::Backup, &RSettingsGlobals::BackupEnabled},
    {TControl::BackupInternalMods, &RSettingsGlobals::BackupInternalMods},
    {TControl::BackupExternalMods, &RSettingsGlobals::BackupExternalMods},
    {TControl::BackupCache, &RSettingsGlobals::BackupGameCache},
    {TControl::BackupLogs, &RSettingsGlobals::BackupGameLogs},
    {TControl::BackupScreenshots, &RSettingsGlobals::BackupScreenshots},
    {TControl::BackupReplays, &RSettingsGlobals::BackupReplays},
    {TControl::ScanOnStartup, &RSettingsGlobals::ScanOnStartup},
    {TControl::ConnectServer, &RSettingsGlobals::ConnectToGameServer},
    {TControl::DownloadExtendedList, &RSettingsGlobals::DownloadExtendedList},
    {TControl::RememberComponents, &RSettingsGlobals::SaveSelectedComponents},
    {TControl::RememberClient, &RSettingsGlobals::SaveSelectedClientPath},
    {TControl::SearchInCurrentFolder, &RSettingsGlobals::SearchInCurrentFolder},
    {TControl::SearchInRegistry, &RSettingsGlobals::SearchInRegistry},
    {TControl::UniqueNames, &RSettingsGlobals::BackupUniqueName},
    {TControl::CheckUpdates, &RSettingsGlobals::AutoCheckUpdate},
    {TControl::SendStatistics, &RSettingsGlobals::SendStatistics},
};

// The items of the settings menu, which the build may not honour.
constexpr TControl kSettingsItems[] = {TControl::ScanOnStartup,        TControl::ConnectServer,
                                       TControl::DownloadExtendedList, TControl::RememberComponents,
                                       TControl::RememberClient,       TControl::SearchInCurrentFolder,
                                       TControl::SearchInRegistry,     TControl::UniqueNames,
                                       TControl::CheckUpdates,         TControl::SendStatistics};

// A box and its caption are matched by index, so the two tables have to be changed together and
// kept in the same order.
constexpr TControl kBackupBoxes[] = {TControl::BackupInternalMods, TControl::BackupExternalMods,
                                     TControl::BackupCache,        TControl::BackupLogs,
                                     TControl::BackupScreenshots,  TControl::BackupReplays};
// The boxes carry the category names of the described window in both languages.
constexpr const char* kBackupBoxCaptions[] = {"Internal mods",  "External mods",     "Cache-folder",
                                              "Log, Bak-files", "Screenshots-files", "Wotreplay-files"};

struct RCaption {
  TControl Control;
  TextId Caption;  // kNoText: none
  TextId Hint;     // kNoText: none
  bool Folded;     // the hint is folded into short lines
};
// The count of texts serves as the mark for "no text", so it has to be compared before Text is
// called and is never passed on to it.
constexpr TextId kNoText = kTextCount;

// A missing text here may be supplied later in FillControls: the caption of Delete and the hints
// of KeepPreferences and GameCenter come from the action states. A hint given here to one of the
// kSettingsItems would not last, because their loop writes the hint again.
constexpr RCaption kCaptions[] = {
    {TControl::ChooseClient, kNoText, sChooseClientHint, true},
    {TControl::LanguageRussian, kNoText, sLanguageRussianHint, false},
    {TControl::LanguageEnglish, kNoText, sLanguageEnglishHint, false},
    {TControl::ServerInfoOn, kNoText, sServerFileInfoHint, false},
    {TControl::ServerInfoOff, kNoText, sServerFileInfoHint, false},
    {TControl::SettingsMenu, kNoText, sSettings, false},
    {TControl::OpenMenu, kNoText, sOpenFolder, false},
    {TControl::Options, sOptions, kNoText, false},
    {TControl::KeepPreferences, sKeepPreferences, kNoText, false},
    {TControl::Backup, sArchiveBackup, sArchiveBackupHint, true},
    {TControl::ChooseBackupFile, kNoText, sChooseBackupFileHint, true},
    {TControl::BackupNow, kNoText, sCreateBackup, false},
    {TControl::BackupNote, sBackupBoxesNote, kNoText, false},
    {TControl::Components, sComponents, kNoText, false},
    {TControl::CollapseTree, kNoText, sCollapseAll, false},
    {TControl::ExpandTree, kNoText, sExpandAll, false},
    {TControl::Scan, sScan, sScanHint, true},
    {TControl::Delete, kNoText, sDeleteHint, true},
    {TControl::GameCenter, sLaunchGameCenter, kNoText, false},
    {TControl::HomeSite, sHomeSite, kNoText, false},
    {TControl::DownloadClient, sDownloadClient, sDownloadClientHint, true},
    {TControl::DownloadWGCheck, sDownloadWGCheck, sDownloadWGCheckHint, true},
    {TControl::ScanOnStartup, sScanOnStartup, kNoText, false},
    {TControl::ConnectServer, sConnectUpdateServer, kNoText, false},
    {TControl::DownloadExtendedList, sDownloadExtendedList, kNoText, false},
    {TControl::RememberComponents, sRememberComponents, kNoText, false},
    {TControl::RememberClient, sRememberClient, kNoText, false},
    {TControl::SearchMenu, sSearchClient, kNoText, false},
    {TControl::SearchInCurrentFolder, sInCurrentFolder, kNoText, false},
    {TControl::SearchInRegistry, sInRegistry, kNoText, false},
    {TControl::BackupMenu, sBackup, kNoText, false},
    {TControl::CompressionMenu, sCompressionRatio, kNoText, false},
    {TControl::CompressNone, sRatioNone, kNoText, false},
    {TControl::CompressFast, sRatioFast, kNoText, false},
    {TControl::CompressNormal, sRatioNormal, kNoText, false},
    {TControl::CompressMaximum, sRatioMaximum, kNoText, false},
    {TControl::UniqueNames, sUniqueNames, kNoText, false},
    {TControl::CheckUpdates, sCheckUpdates, kNoText, false},
    {TControl::SendStatistics, sSendStatistics, kNoText, false},
    {TControl::DebugMode, sDebugMode, kNoText, false},
    {TControl::OpenBackupFolder, sOpenBackupFolder, kNoText, false},
    {TControl::OpenGameFolder, sOpenGameFolder, kNoText, false},
    {TControl::OpenModsFolder, sOpenModsFolder, kNoText, false},
    {TControl::OpenResModsFolder, sOpenResModsFolder, kNoText, false},
    {TControl::DisableMod, sDisableMod, kNoText, false},
    {TControl::EnableMod, sEnableMod, kNoText, false},
};

// The mods actions' items: caption and hint.
struct RModActionCaption {
  TControl Control;
  TextId Caption, Hint;
};
constexpr RModActionCaption kModActionCaptions[] = {
    {TControl::SafeModeOn, sSafeModeOn, sSafeModeOnHint},
    {TControl::SafeModeOff, sSafeModeOff, sSafeModeOffHint},
    {TControl::CarryOverMods, sCarryOverMods, sCarryOverModsHint},
};

// The index of an item is the index of its level in kOfferedCompressionLevels. CompressLevelOf and
// the check marks in FillControls both rely on that order; the assertion below compares only the
// lengths.
constexpr TControl kCompressItems[] = {TControl::CompressNone, TControl::CompressFast, TControl::CompressNormal,
                                       TControl::CompressMaximum};
static_assert(std::size(kCompressItems) == std::size(kOfferedCompressionLevels), "one item per offered level");
// The regions of the download pages, in the order of their addresses: the menu's item, the
// code the statistics name, the item's caption.
struct RRegion {
  TControl Item;
  const char* Code;
  const char* Caption;
};
// The index in this table is the region's number: RegionAsia gives 3, and RegionCode(3) gives
// "asia". The window logic picks the download address with the same number, so a new region needs
// the same place in the address tables.
constexpr RRegion kRegions[] = {{TControl::RegionRu, "ru", "- RU"},
                                {TControl::RegionEu, "eu", "- EU"},
                                {TControl::RegionNa, "na", "- NA"},
                                {TControl::RegionAsia, "asia", "- ASIA"}};

}  // namespace

// A control without a row yields null, which the window logic takes as nothing to write.
// FillControls uses the result for the kSettingsItems without testing it, so each of those items
// needs a row in kSettingControls.
bool RSettingsGlobals::*SettingOf(TControl control) {
  for (const RSettingControl& c : kSettingControls)
    if (c.Control == control) return c.Setting;
  return nullptr;
}

// Gives the level itself, not the item's index. No value means the control is no compression item,
// and the caller goes on to its other meanings.
std::optional<std::uint8_t> CompressLevelOf(TControl control) {
  for (std::size_t i = 0; i < std::size(kCompressItems); ++i)
    if (kCompressItems[i] == control) return kOfferedCompressionLevels[i];
  return std::nullopt;
}

std::optional<int> RegionOf(TControl control) {
  for (std::size_t i = 0; i < std::size(kRegions); ++i)
    if (kRegions[i].Item == control) return static_cast<int>(i);
  return std::nullopt;
}

RStopCaptions StopCaptions(unsigned language) { return {Text(sStop, language), Text(sStopping, language)}; }

// Both bounds are tested, so a negative number or one past the table gives null instead of a read
// outside it. The caller can then use a non-null answer as proof that the number is a region.
const char* RegionCode(int region) {
  return region >= 0 && region < static_cast<int>(std::size(kRegions)) ? kRegions[region].Code : nullptr;
}

// Runs again at each publish outside busy times, so it writes states both ways, on and off,
// instead of only switching things on. What it does not write keeps the value the window logic
// gave it, such as the caption of the client path and the status line.
void FillControls(RWindowState& state, const RActionStates& a, const RSettingsGlobals& s, const RBuildFeatures& build) {
  const unsigned language = state.Language;
  for (const RCaption& c : kCaptions) {
    RControlState& control = state[c.Control];
    // An absent text leaves the field alone instead of clearing it, so a caption set elsewhere
    // survives.
    if (c.Caption != kNoText) control.Caption = Text(c.Caption, language);
    if (c.Hint != kNoText) control.Hint = c.Folded ? WrapHint(Text(c.Hint, language)) : Text(c.Hint, language);
  }
  const std::string version = ProgramVersionText();
  // Without a version the caption is empty, not a sentence with a hole in it.
  state[TControl::Version].Caption = version.empty() ? std::string() : TextWith(sVersionLine, language, {version});
  // The version and the note read as remarks: greyed.
  state[TControl::Version].Enabled = false;
  state[TControl::BackupNote].Enabled = false;

  // This marks the backup boxes for good, but the settings items only for now: their loop further
  // down sets the mark again and takes it off where the build cannot honour the setting.
  for (const RSettingControl& c : kSettingControls) state[c.Control].Checked = s.*c.Setting;
  // The one box stands for two settings, so either of them being on ticks it, even if a settings
  // file holds them apart. The next click writes both alike.
  state[TControl::KeepPreferences].Checked = s.KeepPreferences || s.KeepXVMTokens;
  state[TControl::KeepPreferences].Hint = WrapHint(a.KeepPreferencesHint);
  state[TControl::BackupFile].Enabled = a.BackupFile;
  state[TControl::ChooseBackupFile].Enabled = a.BackupFile;
  state[TControl::Delete].Enabled = a.Delete;
  state[TControl::Delete].Caption = a.DeleteCaption;
  state[TControl::GameCenter].Enabled = a.GameCenter;
  state[TControl::GameCenter].Hint = WrapHint(a.GameCenterHint);
  state[TControl::CollapseTree].Enabled = a.FoldTree;
  state[TControl::ExpandTree].Enabled = a.FoldTree;
  state[TControl::BackupNow].Enabled = a.BackupNow;
  for (std::size_t i = 0; i < std::size(kBackupBoxes); ++i) {
    // The boxes can be used exactly when a backup can be made; whether they are ticked was taken
    // from the settings above.
    state[kBackupBoxes[i]].Enabled = a.BackupNow;
    state[kBackupBoxes[i]].Caption = kBackupBoxCaptions[i];
  }
  // The flag shown is the present language's; pressing it switches to the other.
  state[TControl::LanguageRussian].Visible = a.RussianFlag;
  state[TControl::LanguageEnglish].Visible = !a.RussianFlag;
  for (TControl c : {TControl::ServerInfoOn, TControl::ServerInfoOff}) state[c].Enabled = a.ServerInfo;
  // On and Off are two controls of which exactly one is visible, and they share the enabled state
  // set above.
  state[TControl::ServerInfoOn].Visible = a.ServerInfoOn;
  state[TControl::ServerInfoOff].Visible = !a.ServerInfoOn;
  state[TControl::OpenBackupFolder].Enabled = a.OpenBackup;
  state[TControl::OpenGameFolder].Enabled = a.OpenGame;
  state[TControl::OpenModsFolder].Enabled = a.OpenMods;
  state[TControl::OpenResModsFolder].Enabled = a.OpenResMods;
  for (const RModActionCaption& c : kModActionCaptions) {
    state[c.Control].Caption = Text(c.Caption, language);
    state[c.Control].Hint = WrapHint(Text(c.Hint, language));
    // One of the two mods folders is enough for the mod actions to be offered.
    state[c.Control].Enabled = a.OpenMods || a.OpenResMods;
  }
  state[TControl::HomeSite].Visible = a.HomeSite;

  // Off and unavailable when the build lacks what it needs; the setting itself stays.
  for (TControl item : kSettingsItems) {
    // The answer is the text of the reason, and no value means the item is available. The hint is
    // written in both cases, so an old reason does not linger.
    const std::optional<TextId> why = WhyUnavailable(build, SettingOf(item));
    RControlState& control = state[item];
    control.Enabled = !why;
    control.Checked = !why && s.*SettingOf(item);
    control.Hint = why ? WrapHint(Text(*why, language)) : std::string();
  }
  state[TControl::DebugMode].Checked = s.DebugMode;
  // CompressionMenuItem gives an index into the offered levels; comparing it with the index of
  // each item leaves at most one of them marked.
  const int level = CompressionMenuItem(s.BackupCompressRatio);
  for (std::size_t i = 0; i < std::size(kCompressItems); ++i)
    state[kCompressItems[i]].Checked = static_cast<int>(i) == level;
  for (const RRegion& r : kRegions) state[r.Item].Caption = r.Caption;
}

}  // namespace zelvar
