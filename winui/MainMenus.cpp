// The popup menus of the main window, built from the frontend's state each time one
// opens: the settings menu with its check and radio items, the folder menu, the regions.
#include "winui/Dpi.h"
#include "winui/Glyphs.h"
#include "winui/MainWindow.h"
#include "winui/Mnemonics.h"
#include "winui/Wide.h"

#include "frontend/FileQuestion.h"
#include "frontend/NodeMenu.h"

#include <vector>

namespace zelvar::winui {
namespace {

using enum TControl;

// An item, a separator (Count), or a submenu with its items.
struct RItem {
  TControl Control;
  std::vector<RItem> Items = {};
  bool Radio = false;
  // An item of the window's own (Control is Count then), with its caption.
  UINT Id = 0;
  std::string Caption = {};
};

// The folder menu's "Restore from backup…": the window asks for the archive itself.
constexpr UINT kRestoreItemId = 950;

const RItem kSeparator{Count};

HMENU Build(const std::vector<RItem>& items, const RWindowState& state, std::vector<HBITMAP>& bitmaps, UINT dpi) {
  HMENU menu = CreatePopupMenu();
  std::vector<std::wstring> captions;
  for (const RItem& item : items) {
    if (item.Id != 0) captions.push_back(W(item.Caption));
    if (item.Control != Count) captions.push_back(W(state[item.Control].Caption));
  }
  captions = WithMnemonics(captions);
  std::size_t next = 0;
  for (const RItem& item : items) {
    if (item.Id != 0) {
      AppendMenuW(menu, MF_STRING, item.Id, captions[next++].c_str());
      continue;
    }
    if (item.Control == Count) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const RControlState& c = state[item.Control];
    const std::wstring& caption = captions[next++];
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
    info.fType = item.Radio ? MFT_RADIOCHECK : MFT_STRING;
    info.fState = (c.Enabled ? MFS_ENABLED : MFS_DISABLED) | (c.Checked ? MFS_CHECKED : MFS_UNCHECKED);
    info.wID = static_cast<UINT>(IdOf(item.Control));
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    if (!item.Items.empty()) {
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = Build(item.Items, state, bitmaps, dpi);
    }
    static const std::pair<TControl, TGlyph> kFlags[] = {{RegionRu, TGlyph::FlagRussia},
                                                         {RegionEu, TGlyph::FlagEurope},
                                                         {RegionNa, TGlyph::FlagNorthAmerica},
                                                         {RegionAsia, TGlyph::FlagAsia}};
    for (const auto& [region, glyph] : kFlags) {
      if (region != item.Control) continue;
      bitmaps.push_back(GlyphBitmap(glyph, Scaled(16, dpi)));
      info.fMask |= MIIM_BITMAP;
      info.hbmpItem = bitmaps.back();
    }
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
  }
  return menu;
}

}  // namespace

UINT TWinMain::Popup(HMENU menu, HWND anchor) {
  RECT under{};
  if (anchor != nullptr) GetWindowRect(anchor, &under);
  // Under the button, where the keyboard user looks too.
  return PopupAt(menu, {under.left, under.bottom});
}

UINT TWinMain::PopupAt(HMENU menu, POINT at) {
  if (ChooseFromMenu) return ChooseFromMenu(menu);
  return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x,
                                          at.y, 0, window_, nullptr));
}

namespace {

// Runs a built menu and gives the control chosen.
template <class F>
std::optional<TControl> Run(HMENU menu, std::vector<HBITMAP>& bitmaps, F&& popup, UINT* own = nullptr) {
  const UINT chosen = popup(menu);
  DestroyMenu(menu);
  for (HBITMAP b : bitmaps) DeleteObject(b);
  if (own != nullptr) *own = chosen;
  if (chosen < static_cast<UINT>(kFirstControlId) || chosen >= static_cast<UINT>(kFirstControlId) + kControlCount)
    return std::nullopt;
  return static_cast<TControl>(chosen - static_cast<UINT>(kFirstControlId));
}

}  // namespace

void TWinMain::OpenSettingsMenu(HWND anchor) {
  // Opening the menu is a command of its own: a stored level it does not offer becomes none.
  logic_.Command(SettingsMenu);
  const RWindowState& state = logic_.State();
  const std::vector<RItem> items = {
      {ScanOnStartup},
      {ConnectServer},
      {DownloadExtendedList},
      kSeparator,
      {RememberComponents},
      {RememberClient},
      {SearchMenu, {{SearchInCurrentFolder}, {SearchInRegistry}}},
      {BackupMenu,
       {{CompressionMenu,
         {{CompressNone, {}, true}, {CompressFast, {}, true}, {CompressNormal, {}, true}, {CompressMaximum, {}, true}}},
        {UniqueNames}}},
      kSeparator,
      {CheckUpdates},
      {SendStatistics},
      {DebugMode},
  };
  std::vector<HBITMAP> bitmaps;
  const std::optional<TControl> chosen =
      Run(Build(items, state, bitmaps, dpi_), bitmaps, [&](HMENU m) { return Popup(m, anchor); });
  if (!chosen) return;
  const bool radio =
      *chosen == CompressNone || *chosen == CompressFast || *chosen == CompressNormal || *chosen == CompressMaximum;
  logic_.Command(*chosen, radio ? 1 : !logic_.State()[*chosen].Checked);
}

void TWinMain::OpenFolderMenu(HWND anchor) {
  logic_.Command(OpenMenu);
  const std::vector<RItem> items = {{OpenBackupFolder},
                                    kSeparator,
                                    {OpenGameFolder},
                                    {OpenModsFolder},
                                    {OpenResModsFolder},
                                    kSeparator,
                                    {SafeModeOn},
                                    {SafeModeOff},
                                    {CarryOverMods},
                                    kSeparator,
                                    {Count, {}, false, kRestoreItemId, RestoreItemCaption(logic_.State().Language)}};
  std::vector<HBITMAP> bitmaps;
  UINT own = 0;
  const std::optional<TControl> chosen = Run(
      Build(items, logic_.State(), bitmaps, dpi_), bitmaps, [&](HMENU m) { return Popup(m, anchor); }, &own);
  if (chosen) logic_.Command(*chosen);
  if (own == kRestoreItemId) RestoreChosenBackup();
}

void TWinMain::OpenNodeMenu(int node, POINT at) {
  // The items' states as they are now.
  logic_.Tick();
  std::vector<RItem> items;
  for (const TControl control : NodeMenu(logic_.State().Tree, node)) items.push_back({control});
  if (items.empty()) return;
  std::vector<HBITMAP> bitmaps;
  const std::optional<TControl> chosen =
      Run(Build(items, logic_.State(), bitmaps, dpi_), bitmaps, [&](HMENU m) { return PopupAt(m, at); });
  // The node goes with the command: the menu names what it was opened on.
  if (chosen) logic_.Command(*chosen, node);
}

void TWinMain::OpenRegionMenu(HWND anchor, TControl download) {
  // The download chosen first: the region item then opens its page.
  logic_.Command(download);
  const std::vector<RItem> items = {{RegionRu}, {RegionEu}, {RegionNa}, {RegionAsia}};
  std::vector<HBITMAP> bitmaps;
  const std::optional<TControl> chosen =
      Run(Build(items, logic_.State(), bitmaps, dpi_), bitmaps, [&](HMENU m) { return Popup(m, anchor); });
  if (chosen) logic_.Command(*chosen);
}

}  // namespace zelvar::winui
