/*
 * Holds one constant table that ties each control to its kind, glyph and weight, and gives it out
 * whole or one row at a time. The order of the rows is meaningful: moving one changes the Tab
 * order.
 */
#include "winui/MainControls.h"

namespace zelvar::winui {
namespace {

using enum TControl;

// Fields left out take the defaults of RControlSpec. Scan and Delete name a glyph only to reach
// Bold, which follows it.
constexpr RControlSpec kControls[] = {
    {ClientPath, TKind::Path},
    {ChooseClient, TKind::Dots},
    {LanguageRussian, TKind::Tool, TGlyph::FlagRussia},
    {LanguageEnglish, TKind::Tool, TGlyph::FlagUnitedKingdom},
    {ServerInfoOn, TKind::Tool, TGlyph::ServerInfoOn},
    {ServerInfoOff, TKind::Tool, TGlyph::ServerInfoOff},
    {SettingsMenu, TKind::Tool, TGlyph::Settings},
    {OpenMenu, TKind::Tool, TGlyph::Folder},
    {Options, TKind::Group},
    {KeepPreferences, TKind::Check},
    {Backup, TKind::Check},
    {BackupFile, TKind::Path},
    {ChooseBackupFile, TKind::Dots},
    {BackupNow, TKind::Tool, TGlyph::Zip},
    {BackupInternalMods, TKind::Check},
    {BackupExternalMods, TKind::Check},
    {BackupCache, TKind::Check},
    {BackupLogs, TKind::Check},
    {BackupScreenshots, TKind::Check},
    {BackupReplays, TKind::Check},
    {BackupNote, TKind::Note},
    {CollapseTree, TKind::Tool, TGlyph::Collapse},
    {ExpandTree, TKind::Tool, TGlyph::Expand},
    {Components, TKind::Label},
    // The tree comes here in Tab order.
    {StatusLine, TKind::Note},
    {Scan, TKind::Button, TGlyph::Settings, true},
    {Delete, TKind::Button, TGlyph::Settings, true},
    {GameCenter, TKind::Button},
    {HomeSite, TKind::Button},
    {DownloadClient, TKind::Button},
    {DownloadWGCheck, TKind::Button},
    {Version, TKind::Label},
};

}  // namespace

// The span views static data, so it stays valid for the whole run.
std::span<const RControlSpec> MainControls() { return kControls; }

const RControlSpec* SpecOf(TControl control) {
  for (const RControlSpec& spec : kControls)
    if (spec.Control == control) return &spec;
  // Controls without a row, such as the menu items, end here; callers must be ready for null.
  return nullptr;
}

}  // namespace zelvar::winui
