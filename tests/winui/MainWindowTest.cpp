// The native main window under Wine, driven through its own messages and checked against
// the frontend's state and the file system.
#include "tests/winui/WindowFixture.h"

#include "tests/support/ModPackages.h"

#include "core/Texts.h"
#include "winui/Dpi.h"
#include "winui/Fonts.h"
#include "winui/ProgressPanel.h"
#include "winui/Wide.h"

#include <shlobj.h>

#include <algorithm>
#include <optional>

namespace zelvar::test {
namespace {

using winui::U;
using winui::W;

// The nodes of the TreeView in the order it shows them, with their state images.
struct RShownNode {
  std::wstring Caption;
  UINT Check;
};

void Collect(HWND tree, HTREEITEM item, std::vector<RShownNode>& nodes) {
  for (; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
    wchar_t text[1024] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_STATE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 1024;
    data.stateMask = TVIS_STATEIMAGEMASK;
    TreeView_GetItem(tree, &data);
    nodes.push_back({text, (data.state & TVIS_STATEIMAGEMASK) >> 12});
    Collect(tree, TreeView_GetChild(tree, item), nodes);
  }
}

std::vector<RShownNode> ShownNodes(HWND tree) {
  std::vector<RShownNode> nodes;
  Collect(tree, TreeView_GetRoot(tree), nodes);
  return nodes;
}

// The frontend's tree in the same order (children after their parent).
void Expected(const TScanTree& tree, int node, std::vector<RShownNode>& nodes) {
  const TScanTreeNode& n = tree.Nodes[static_cast<std::size_t>(node)];
  nodes.push_back({W(n.Caption), static_cast<UINT>(n.State)});
  for (const int child : n.Children) Expected(tree, child, nodes);
}

void ExpectTreeShowsState(winui::TWinMain& w) {
  std::vector<RShownNode> expected;
  const TScanTree& tree = w.State().Tree;
  for (int i = 0; i < static_cast<int>(tree.Nodes.size()); ++i)
    if (tree.Nodes[static_cast<std::size_t>(i)].Parent < 0) Expected(tree, i, expected);
  const std::vector<RShownNode> shown = ShownNodes(w.Tree().Handle());
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].Caption, expected[i].Caption) << i;
    EXPECT_EQ(shown[i].Check, expected[i].Check) << i;
  }
}

class WinRegistryClient : public WinWindowTest {
 protected:
  // The launcher's uninstall entry names the client's folder, as on a player's machine.
  void Plant(const std::string& folder) {
    std::wstring location = W(folder);
    std::replace(location.begin(), location.end(), L'/', L'\\');
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"InstallLocation", REG_SZ, location.c_str(),
                              static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    WinWindowTest::TearDown();
  }
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WOT.RU.PRODUCTION";
};

// The client in a folder with a Cyrillic name, as many players have it.
TEST_F(WinRegistryClient, TheClientOfTheRegistryIsScannedAtStartAndItsTreeShown) {
  Plant(Utf8Path(Demo(0, "Игры/prefix").ClientDir));
  context_.Settings.ScanOnStartup = true;
  context_.Settings.SearchInRegistry = true;
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  // The path is shown before the start timer's scan.
  EXPECT_NE(TextOfWindow(Control(TControl::ClientPath)).find(L"Игры"), std::wstring::npos)
      << U(TextOfWindow(Control(TControl::ClientPath)));
  ASSERT_TRUE(PumpUntil([&] { return w->State().ClientState == csFound; }));
  ExpectTreeShowsState(*w);
  EXPECT_EQ(w->State().Tree.Nodes[0].Caption.rfind("Client ", 0), 0u);
  // The root bold, the categories in their colours: the frontend's look of each node.
  TVITEMW root{};
  root.mask = TVIF_STATE;
  root.hItem = TreeView_GetRoot(w->Tree().Handle());
  root.stateMask = TVIS_BOLD;
  TreeView_GetItem(w->Tree().Handle(), &root);
  EXPECT_NE(root.state & TVIS_BOLD, 0u);
  EXPECT_TRUE(IsWindowEnabled(Control(TControl::Delete)));
}

TEST_F(WinWindowTest, SpaceAndTheCheckImageToggleWithTheCascadeAndTheSelectionsFollow) {
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  ASSERT_EQ(w->State().ClientState, csFound);
  const TScanTree& tree = w->State().Tree;
  const int group = tree.NodeOf(ntInternalMods);
  ASSERT_GE(group, 0);
  HWND view = w->Tree().Handle();
  const std::string rootBefore = tree.Nodes[0].Caption;

  // Space on the group: mods and res_mods go with it, the root becomes partly checked.
  TreeView_SelectItem(view, w->Tree().ItemOf(group));
  SendMessageW(view, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(view, WM_KEYUP, VK_SPACE, 0);
  const TScanTree& after = w->State().Tree;
  EXPECT_EQ(after.Nodes[static_cast<std::size_t>(group)].State, TCheckState::Unchecked);
  EXPECT_EQ(after.Nodes[static_cast<std::size_t>(after.NodeOf(ntModsFolder))].State, TCheckState::Unchecked);
  EXPECT_EQ(after.Nodes[0].State, TCheckState::Partial);
  EXPECT_FALSE(context_.Settings.SelectedMods);
  EXPECT_FALSE(context_.Settings.SelectedResMods);
  EXPECT_NE(after.Nodes[0].Caption, rootBefore);  // the selected size went down
  ExpectTreeShowsState(*w);

  // A press on a category's check image checks it again.
  const int mods = after.NodeOf(ntModsFolder);
  TreeView_Expand(view, w->Tree().ItemOf(group), TVE_EXPAND);
  RECT text{};
  ASSERT_TRUE(TreeView_GetItemRect(view, w->Tree().ItemOf(mods), &text, TRUE));
  const int side = winui::Scaled(16, w->Scale());
  const LPARAM at = MAKELPARAM(text.left - side / 2, (text.top + text.bottom) / 2);
  PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(view, WM_LBUTTONUP, 0, at);
  PumpUntil([&] { return w->State().Tree.Nodes[static_cast<std::size_t>(mods)].State == TCheckState::Checked; }, 3000);
  EXPECT_EQ(w->State().Tree.Nodes[static_cast<std::size_t>(mods)].State, TCheckState::Checked);
  EXPECT_TRUE(context_.Settings.SelectedMods);
  ExpectTreeShowsState(*w);

  // A file leaf has no check: Space leaves every state as it is. The packages come first.
  const std::vector<int>& below = w->State().Tree.Nodes[static_cast<std::size_t>(mods)].Children;
  const int leaf = *std::find_if(below.begin(), below.end(), [&](int child) {
    return w->State().Tree.Nodes[static_cast<std::size_t>(child)].State == TCheckState::None;
  });
  TreeView_SelectItem(view, w->Tree().ItemOf(leaf));
  const std::uint64_t checks = w->State().ChecksRevision;
  SendMessageW(view, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(w->State().ChecksRevision, checks);
}

TEST_F(WinWindowTest, EnterAsksDeletesWithABackupAndTheSummaryOffersTheRestore) {
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  ASSERT_EQ(w->State().ClientState, csFound);
  context_.Settings.BackupEnabled = true;
  const fs::path mods = Demo().ClientDir / "mods";
  ASSERT_TRUE(fs::exists(mods));
  // "Create archive with backup of all deleting files?": Yes; the summary: OK.
  Answer(IDYES);
  Answer(IDOK);
  // Enter where the focus is: the window's default button is "Delete + Zip".
  SetFocus(w->Tree().Handle());
  PostMessageW(w->Tree().Handle(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(PumpUntil([&] { return boxes_.size() >= 2 && !w->State().Busy; }, 60000));
  ASSERT_GE(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].Kind, "question");
  EXPECT_NE(boxes_[0].Text.find("Create archive with backup of all deleting files?"), std::string::npos);
  EXPECT_EQ(boxes_[0].Buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  // The summary offers the archive's folder and its restore beside OK.
  EXPECT_EQ(boxes_[1].Kind, "info");
  EXPECT_EQ(boxes_[1].Extras, (std::vector<std::string>{"Open folder", "Restore…"}));
  const std::string archive = w->State()[TControl::BackupFile].Caption;
  EXPECT_TRUE(fs::exists(fs::u8path(archive))) << archive;
  // What was checked is gone; the window scanned again.
  std::size_t left = 0;
  for (const auto& entry : fs::recursive_directory_iterator(mods))
    if (entry.is_regular_file()) ++left;
  EXPECT_EQ(left, 0u);
  EXPECT_NE(w->State().ClientState, csNoClient);
}

TEST_F(WinWindowTest, AStopDuringTheBackupLeavesNoArchiveAndDeletesNothing) {
  Demo(3000);
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  ASSERT_EQ(w->State().ClientState, csFound);
  context_.Settings.BackupEnabled = true;
  Answer(IDYES);
  Answer(IDOK);  // "Stopped on request; nothing was deleted."
  // The Stop button of the backup's panel, pressed as soon as the panel is up.
  bool stopped = false;
  Watch([&] {
    winui::TProgressPanel* panel = winui::TProgressPanel::Current();
    if (stopped || panel == nullptr || !panel->StopOffered()) return;
    wchar_t name[64] = {};
    GetWindowTextW(panel->Handle(), name, 64);
    if (std::wstring(name) != L"FZipPanel") return;
    stopped = true;
    SendMessageW(GetDlgItem(panel->Handle(), 2), BM_CLICK, 0, 0);
  });
  PostMessageW(Control(TControl::Delete), BM_CLICK, 0, 0);
  PumpUntil([&] { return boxes_.size() >= 2; }, 120000);
  ASSERT_TRUE(stopped);
  ASSERT_GE(boxes_.size(), 2u);
  EXPECT_NE(boxes_[1].Text.find("Stopped on request; nothing was deleted."), std::string::npos) << boxes_[1].Text;
  // No archive, not even a part of one, and every file still there.
  EXPECT_FALSE(fs::exists(t_.Path("backups")) && !fs::is_empty(t_.Path("backups")));
  EXPECT_TRUE(fs::exists(Demo().ClientDir / "mods"));
  EXPECT_FALSE(fs::is_empty(Demo().ClientDir / "mods"));
}

TEST_F(WinWindowTest, TheLanguageSwitchChangesEveryCaptionAtOnceAndTheLayoutFollows) {
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  ASSERT_EQ(w->State().Language, 1);
  EXPECT_FALSE(IsWindowVisible(Control(TControl::LanguageRussian)));
  Click(TControl::LanguageEnglish);
  EXPECT_EQ(w->State().Language, 0);
  EXPECT_EQ(context_.Language, 0);
  EXPECT_EQ(Unmarked(TextOfWindow(Control(TControl::Scan))), W(Text(sScan, 0)));
  EXPECT_EQ(Unmarked(TextOfWindow(Control(TControl::Components))), W(Text(sComponents, 0)));
  EXPECT_EQ(TextOfWindow(Control(TControl::Options)), W(Text(sOptions, 0)));
  EXPECT_EQ(w->HintOf(Control(TControl::Scan)), W(w->State()[TControl::Scan].Hint));
  // The flag shown is the language's own.
  EXPECT_TRUE(IsWindowVisible(Control(TControl::LanguageRussian)));
  EXPECT_FALSE(IsWindowVisible(Control(TControl::LanguageEnglish)));
  Click(TControl::LanguageRussian);
  EXPECT_EQ(Unmarked(TextOfWindow(Control(TControl::Scan))), W(Text(sScan, 1)));
}

// At its smallest, in either language, every caption fits its control and no two
// controls overlap.
TEST_F(WinWindowTest, TheSmallestWindowShowsEveryControlWholeInBothLanguages) {
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  for (const TControl flag : {TControl::LanguageEnglish, TControl::LanguageRussian}) {
    const SIZE least = w->MinimumClient();
    RECT frame{0, 0, 10, 10};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(w->Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(w->Handle(), GWL_EXSTYLE)));
    // Asked for less, the window takes its minimum.
    SetWindowPos(w->Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
    RECT client;
    GetClientRect(w->Handle(), &client);
    EXPECT_GE(client.right, least.cx);
    EXPECT_GE(client.bottom, least.cy);
    std::vector<RECT> placed;
    for (const TControl c : {TControl::KeepPreferences, TControl::Backup, TControl::BackupInternalMods,
                             TControl::BackupReplays, TControl::Scan, TControl::Delete, TControl::GameCenter,
                             TControl::DownloadClient, TControl::DownloadWGCheck}) {
      HWND control = Control(c);
      RECT r;
      GetWindowRect(control, &r);
      MapWindowPoints(nullptr, w->Handle(), reinterpret_cast<POINT*>(&r), 2);
      HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
      const SIZE caption = winui::CaptionSize(font, TextOfWindow(control).c_str());
      EXPECT_LE(caption.cx, r.right - r.left) << static_cast<int>(c);
      EXPECT_LE(r.right, client.right) << static_cast<int>(c);
      for (const RECT& other : placed) {
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &r, &other)) << static_cast<int>(c);
      }
      placed.push_back(r);
    }
    Click(flag);
  }
}

}  // namespace
}  // namespace zelvar::test

namespace zelvar::test {
namespace {

// The item of a menu (or of one of its submenus) with this id: its state, or nothing.
std::optional<UINT> ItemState(HMENU menu, UINT id) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.wID == id) return info.fState | (info.fType & MFT_RADIOCHECK);
    if (info.hSubMenu != nullptr)
      if (const std::optional<UINT> inner = ItemState(info.hSubMenu, id)) return inner;
  }
  return std::nullopt;
}

UINT Id(TControl control) { return static_cast<UINT>(winui::IdOf(control)); }

TEST_F(WinWindowTest, TheMenusShowTheSettingsAndTheirItemsChangeThemOrOpenWhatTheyName) {
  context_.Settings.BackupCompressRatio = 3;  // a level the menu does not offer
  context_.Settings.ScanOnStartup = false;
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  std::vector<std::optional<UINT>> seen;
  UINT answer = 0;
  w->ChooseFromMenu = [&](HMENU menu) {
    for (const TControl c : {TControl::CompressNone, TControl::CompressMaximum, TControl::ScanOnStartup,
                             TControl::OpenGameFolder, TControl::RegionEu})
      seen.push_back(ItemState(menu, Id(c)));
    return answer;
  };

  // Opened, the settings menu turns level 3 into none and checks that radio item.
  answer = Id(TControl::CompressMaximum);
  Click(TControl::SettingsMenu);
  ASSERT_EQ(seen.size(), 5u);
  ASSERT_TRUE(seen[0]);
  EXPECT_EQ(*seen[0] & (MFS_CHECKED | MFT_RADIOCHECK), static_cast<UINT>(MFS_CHECKED | MFT_RADIOCHECK));
  EXPECT_EQ(*seen[1] & MFS_CHECKED, 0u);
  EXPECT_EQ(*seen[2] & MFS_CHECKED, 0u);
  EXPECT_EQ(context_.Settings.BackupCompressRatio, 7);

  // A check item takes the other state.
  seen.clear();
  answer = Id(TControl::ScanOnStartup);
  Click(TControl::SettingsMenu);
  EXPECT_NE(*seen[1] & MFS_CHECKED, 0u);
  EXPECT_TRUE(context_.Settings.ScanOnStartup);

  // The folder menu opens the client's folder; the region menu the download of its button.
  seen.clear();
  answer = Id(TControl::OpenGameFolder);
  Click(TControl::OpenMenu);
  ASSERT_TRUE(seen[3]);
  EXPECT_EQ(*seen[3] & MFS_DISABLED, 0u);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("World_of_Tanks"), std::string::npos) << opened_[0];
  answer = Id(TControl::RegionEu);
  Click(TControl::DownloadClient);
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_NE(opened_[1].find("_eu"), std::string::npos) << opened_[1];
}

// The ids of a menu's items, in order.
std::vector<UINT> ItemIds(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

TEST_F(WinWindowTest, ATreeNodesContextMenuDisablesItsPackageAndTheTreeShowsItGreyed) {
  const std::string client = fs::relative(Demo().ClientDir, FsPath(t_.Path())).generic_string() + "/";
  const std::string zoom = t_.Path(client + "mods/" + Demo().Version + "/com.a.zoom_1.2.wotmod");
  MakePackage(t_, client + "mods/" + Demo().Version + "/com.a.zoom_1.2.wotmod",
              {{"meta.xml", MetaXml("com.a.zoom", "1.2", "Zoom")}, {"res/gui/zoom.xml", "z"}});
  // An older copy beside it: both are loaded, which the line under the tree warns of.
  MakePackage(t_, client + "mods/" + Demo().Version + "/old/com.a.zoom_1.0.wotmod",
              {{"meta.xml", MetaXml("com.a.zoom", "1.0", "Zoom")}, {"res/gui/zoom.xml", "y"}});
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  HWND line = Control(TControl::StatusLine);
  EXPECT_EQ(Unmarked(TextOfWindow(line)), L"Mod warnings: 1");
  EXPECT_NE(U(w->HintOf(line)).find("com.a.zoom"), std::string::npos);
  // The hint is shown only when the line takes the mouse.
  RECT box{};
  GetWindowRect(line, &box);
  EXPECT_EQ(SendMessageW(line, WM_NCHITTEST, 0, MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2)),
            HTCLIENT);
  const auto packageNode = [&](const std::string& fileName) {
    const TScanTree& tree = w->State().Tree;
    for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
      if (tree.Nodes[i].Package && tree.Nodes[i].Package->FileName == fileName) return static_cast<int>(i);
    return -1;
  };
  const int node = packageNode("com.a.zoom_1.2.wotmod");
  ASSERT_GE(node, 0);
  EXPECT_NE(U(w->Tree().HintOf(node)).find("id: com.a.zoom"), std::string::npos);
  HWND view = w->Tree().Handle();
  std::vector<UINT> items, states;
  UINT answer = 0;
  w->ChooseFromMenu = [&](HMENU menu) {
    items = ItemIds(menu);
    states.clear();
    for (const UINT id : items) states.push_back(ItemState(menu, id).value_or(0));
    return answer;
  };

  // From the keyboard on the selected node, as Shift+F10 asks: the package's one item.
  TreeView_SelectItem(view, w->Tree().ItemOf(node));
  SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(-1, -1));
  EXPECT_EQ(items, std::vector<UINT>{Id(TControl::DisableMod)});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0] & MFS_DISABLED, 0u);

  // A right-click on the mods folder's node: safe mode and carry over.
  const int mods = w->State().Tree.NodeOf(ntModsFolder);
  w->Tree().ExpandNode(w->State().Tree.Nodes[static_cast<std::size_t>(mods)].Parent);
  RECT text{};
  ASSERT_TRUE(TreeView_GetItemRect(view, w->Tree().ItemOf(mods), &text, TRUE));
  POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  ClientToScreen(view, &at);
  SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(at.x, at.y));
  EXPECT_EQ(items,
            (std::vector<UINT>{Id(TControl::SafeModeOn), Id(TControl::SafeModeOff), Id(TControl::CarryOverMods)}));

  // Disable chosen: asked, backed up, renamed, scanned again.
  answer = Id(TControl::DisableMod);
  Answer(IDYES);
  TreeView_SelectItem(view, w->Tree().ItemOf(node));
  SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(-1, -1));
  EXPECT_FALSE(fs::exists(FsPath(zoom)));
  EXPECT_TRUE(fs::exists(FsPath(zoom + ".disabled")));
  const int off = packageNode("com.a.zoom_1.2.wotmod.disabled");
  ASSERT_GE(off, 0);
  EXPECT_EQ(NodeLook(w->State().Tree, off, w->State().ClientState).Color, (RColor{128, 128, 128}));
  ExpectTreeShowsState(*w);
  answer = 0;
  TreeView_SelectItem(view, w->Tree().ItemOf(off));
  SendMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(-1, -1));
  EXPECT_EQ(items, std::vector<UINT>{Id(TControl::EnableMod)});
}

}  // namespace
}  // namespace zelvar::test

namespace zelvar::test {
namespace {

// A file dropped from the shell, as the shell hands it over: a DROPFILES block.
HGLOBAL DropOf(const std::string& path) {
  std::wstring name = W(path);
  std::replace(name.begin(), name.end(), L'/', L'\\');
  const SIZE_T bytes = sizeof(DROPFILES) + (name.size() + 2) * sizeof(wchar_t);
  HGLOBAL drop = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::copy(name.begin(), name.end(), reinterpret_cast<wchar_t*>(files + 1));
  GlobalUnlock(drop);
  return drop;
}

TEST_F(WinWindowTest, ADroppedWorldOfTanksExeEndsThePromptAndItsClientIsScanned) {
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  EXPECT_TRUE(w->State().PathPrompt);  // no scan at start: the prompt
  PostMessageW(w->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(ClientExe())), 0);
  ASSERT_TRUE(PumpUntil([&] { return w->State().ClientState == csFound; }));
  EXPECT_FALSE(w->State().PathPrompt);
  EXPECT_FALSE(w->Tree().ShowPathPrompt);
  EXPECT_NE(TextOfWindow(Control(TControl::ClientPath)).find(L"WorldOfTanks.exe"), std::wstring::npos);
  ExpectTreeShowsState(*w);
}

TEST_F(WinWindowTest, ThePlaceAndSizeAreKeptInTheSettingsAndTakenAgainAtTheNextStart) {
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  const SIZE least = w->MinimumClient();
  RECT client{100, 80, 100 + least.cx + 60, 80 + least.cy + 40};
  RECT frame = client;
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(w->Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(w->Handle(), GWL_EXSTYLE)));
  SetWindowPos(w->Handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER);
  SendMessageW(w->Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(w->Closed());
  const RSettingsGlobals kept = context_.Settings;
  EXPECT_EQ(kept.WindowWidth, winui::Unscaled(least.cx + 60, w->Scale()));
  EXPECT_EQ(kept.WindowHeight, winui::Unscaled(least.cy + 40, w->Scale()));
  EXPECT_FALSE(kept.WindowMaximized);
  ASSERT_TRUE(fs::exists(t_.Path("Zelvar.json")));

  // The next start reads the settings file and opens where the window was.
  window_.reset();
  winui::TWinMain* again = Open();
  ASSERT_NE(again, nullptr);
  RECT shown;
  GetClientRect(again->Handle(), &shown);
  EXPECT_EQ(shown.right, least.cx + 60);
  EXPECT_EQ(shown.bottom, least.cy + 40);
  POINT corner{0, 0};
  ClientToScreen(again->Handle(), &corner);
  EXPECT_EQ(corner.x, client.left);
  EXPECT_EQ(corner.y, client.top);
}

}  // namespace
}  // namespace zelvar::test

namespace zelvar::test {
namespace {

TEST_F(WinWindowTest, TheWindowKeepsProcessingItsMessagesUnderTheScanPanelAndAClosingStopsTheScan) {
  Demo(3000);
  context_.Settings.GameFileName = ClientExe();
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  // However fast the walk, the scan lasts: each count of the files found waits on the worker.
  w->Logic().ScanInputs().AfterCount = [] { Sleep(40); };
  int ticks = 0;
  ULONGLONG last = GetTickCount64(), longestGap = 0;
  std::wstring progress;
  bool closeWhileBusy = false, closedWhileBusy = false;
  Watch([&] {
    ++ticks;
    const ULONGLONG now = GetTickCount64();
    longestGap = std::max(longestGap, now - last);
    last = now;
    winui::TProgressPanel* panel = winui::TProgressPanel::Current();
    if (panel == nullptr) return;
    progress = panel->Text();
    if (closeWhileBusy && !closedWhileBusy && progress.rfind(L"Scanning... ", 0) == 0) {
      SendMessageW(w->Handle(), WM_CLOSE, 0, 0);
      closedWhileBusy = true;
    }
  });
  const ULONGLONG start = GetTickCount64();
  last = start;
  w->Logic().Command(TControl::Scan);
  const ULONGLONG ms = GetTickCount64() - start;
  EXPECT_EQ(w->State().ClientState, csFound);
  ASSERT_GT(ms, 200u) << "the generated client scanned too fast to tell";
  EXPECT_GT(ticks, 5) << ms << " ms";
  EXPECT_LT(longestGap, ms / 2) << ms << " ms";
  // The panel counted the files as they were found.
  EXPECT_EQ(progress.rfind(L"Scanning... ", 0), 0u) << U(progress);

  // Closing meanwhile is refused, but stops the scan.
  closeWhileBusy = true;
  w->Logic().Command(TControl::Scan);
  EXPECT_TRUE(closedWhileBusy);
  EXPECT_FALSE(w->Closed());
  EXPECT_TRUE(IsWindowVisible(w->Handle()));
  EXPECT_NE(w->State().ClientState, csFound);
  EXPECT_EQ(w->State().Tree.Nodes.at(0).Caption, Text(sScanStopped, kEnglish));
}

}  // namespace
}  // namespace zelvar::test

namespace zelvar::test {
namespace {

// Tab goes the way the eye reads the window: the client, its tools, the options, the tree,
// the buttons.
TEST_F(WinWindowTest, TabVisitsTheControlsInTheOrderOfTheLayout) {
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  using enum TControl;
  std::vector<HWND> expected;
  for (const TControl c :
       {ClientPath, ChooseClient, LanguageEnglish, ServerInfoOff, SettingsMenu, OpenMenu, KeepPreferences, Backup,
        BackupFile, ChooseBackupFile, BackupNow, BackupInternalMods, BackupExternalMods, BackupCache, BackupLogs,
        BackupScreenshots, BackupReplays, CollapseTree, ExpandTree}) {
    HWND control = Control(c);
    if (IsWindowVisible(control) && IsWindowEnabled(control)) expected.push_back(control);
  }
  expected.push_back(w->Tree().Handle());
  for (const TControl c : {Scan, Delete, GameCenter, HomeSite, DownloadClient, DownloadWGCheck}) {
    HWND control = Control(c);
    if (IsWindowVisible(control) && IsWindowEnabled(control)) expected.push_back(control);
  }
  std::vector<HWND> visited;
  HWND at = GetNextDlgTabItem(w->Handle(), expected.back(), FALSE);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    visited.push_back(at);
    at = GetNextDlgTabItem(w->Handle(), at, FALSE);
  }
  EXPECT_EQ(visited, expected);
}

}  // namespace
}  // namespace zelvar::test
