/*
 * Runs the main window's life on Win32: it registers the class, builds the child controls, draws
 * the logic's state into them and turns window messages into calls on the logic. Messages enter
 * through Proc, go to Handle and from there to OnCommand, OnDrop, OnDrawItem or the tree. The
 * logic answers by calling Draw with a whole RWindowState, which is compared with what was drawn
 * before, so that mostly the differences touch the controls. The constructor needs its order:
 * error handler, window, controls, scale, then the logic's start. Show comes after it, restoring
 * the place before setting the timers. Closing only hides the window; the destructor destroys it.
 */
#include "winui/MainWindow.h"

#include "core/Texts.h"
#include "frontend/EscapedException.h"
#include "frontend/ReadableColour.h"
#include "winui/Dpi.h"
#include "winui/FileDialogs.h"
#include "winui/MainControls.h"
#include "winui/Mnemonics.h"
#include "winui/Modal.h"
#include "winui/ProgressPanel.h"
#include "winui/Wide.h"

#include <commctrl.h>
#include <shellapi.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>

namespace zelvar::winui {
namespace {

constexpr UINT_PTR kStartTimer = 1;    // the scan at start, 250 ms after the window opens
constexpr UINT_PTR kRefreshTimer = 2;  // the enable rules follow the folders they test
// Posted by OnDrop to its own window. The LPARAM is a heap-allocated std::string that the handler
// must take over and free.
constexpr UINT kDropped = WM_APP + 10;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
const wchar_t* const kClass = L"ZelvarMain";
const wchar_t* const kWotLabel = L"WOT:";
// Like kTreeId, these two ids lie below kFirstControlId, so OnCommand's range check ignores
// notifications from these windows.
constexpr int kWotLabelId = 901;
constexpr int kSpaceBarId = 902;

RColor ColourOf(COLORREF c) {
  return {static_cast<std::uint8_t>(GetRValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
          static_cast<std::uint8_t>(GetBValue(c))};
}

// The buffer is one character longer than the text because GetWindowTextW also writes a
// terminating null; the last resize cuts that null off again.
std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Setting a text repaints the control even when nothing changed. Draw may come often, so the
// comparison spares the control a needless repaint.
void SetText(HWND window, const std::wstring& text) {
  if (WindowText(window) != text) SetWindowTextW(window, text.c_str());
}

}  // namespace

// The logic receives this window as its view before the window handle exists, which is why Draw
// returns early while window_ is null.
TWinMain::TWinMain(RRunContext& context, RWinMainOptions options)
    : options_(std::move(options)), logic_(*this, context) {
  // A window class can be registered only once per process under one name. The static initialiser
  // runs for the first window, and later ones reuse the class.
  static const bool registered = [] {
    WNDCLASSEXW main{};
    main.cbSize = sizeof main;
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = Proc;
    main.hInstance = GetModuleHandleW(nullptr);
    main.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    // Without an icon resource numbered 1 in the program, the system's stock application icon is
    // used.
    if (main.hIcon == nullptr) main.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows takes a system colour's index plus one in place of a real brush here; the one keeps
    // index 0 apart from a null brush.
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszClassName = kClass;
    return RegisterClassExW(&main) != 0;
  }();
  static_cast<void>(registered);
  OpenAddress = [](const std::string& target) {
    const auto done = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", WindowsPath(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success by a value above 32; smaller values are error codes, not
    // handles.
    return done > 32;
  };
  // The second argument, a Wine prefix, is left unnamed because it plays no part when the program
  // is started directly on Windows.
  StartGameProgram = [](const std::string& exe, const std::string&) {
    const std::wstring program = WindowsPath(exe);
    // The program starts in its own folder: for C:\Games\a.exe the last backslash is at index 8,
    // so nine characters, C:\Games\, are kept. Without a backslash, npos + 1 wraps to 0 and the
    // folder is empty.
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    const auto done = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, folder.c_str(), SW_RESTORE));
    return done > 32;
  };

  // This precedes CreateWindowExW because that call already sends messages to Proc, whose catch
  // block hands exceptions to the logic's error handler.
  logic_.StartErrorHandler(options_.LogFile);
  // The size is provisional and in raw pixels, since the window's scale is not known yet;
  // RestorePlace sets the real one. The last argument carries this object to the window procedure.
  window_ = CreateWindowExW(kExStyle, kClass, L"Zelvar", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 445, 665, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  dpi_ = DpiOf(window_);
  CreateControls();
  ApplyScale(dpi_);
  // Start comes last so that a state drawn from it finds the controls in place. Its result is kept
  // for Show, which sets the start timer only if it is true.
  startTimer_ = logic_.Start(options_.SettingsFile);
}

// The panels go while the main window still exists. The user data is cleared before DestroyWindow
// so that messages sent during destruction no longer lead to an object being taken apart.
TWinMain::~TWinMain() {
  scanPanel_.reset();
  loadPanel_.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

// Keyboard navigation follows the order of creation among siblings, so the order of MainControls()
// is also the Tab order. Captions, checks and visibility are left to Draw.
void TWinMain::CreateControls() {
  hints_.Create(window_, 5000);
  treeHints_.Create(window_, 0);
  MakeChild(window_, L"STATIC", SS_LEFT | SS_NOPREFIX, kWotLabelId);
  SetWindowTextW(GetDlgItem(window_, kWotLabelId), kWotLabel);
  for (const RControlSpec& spec : MainControls()) {
    const int id = IdOf(spec.Control);
    // One entry makes three windows here: the label, the tree and the space bar. The continue
    // skips the general creation below, which would make a second window with the same id.
    if (spec.Control == TControl::Components) {
      MakeChild(window_, L"STATIC", SS_LEFT, id);
      // The tree follows its label, whose mnemonic leads to it.
      tree_.Create(window_, kTreeId, treeHints_);
      // The tree asks for these values when it needs them instead of holding copies. Capturing
      // this is sound because the window can be neither copied nor assigned.
      tree_.ClientState = [this] { return logic_.State().ClientState; };
      tree_.Language = [this] { return unsigned{logic_.State().Language}; };
      tree_.ToggleAsked = [this](int node) { logic_.ToggleNode(node); };
      spaceBar_.Create(window_, kSpaceBarId, hints_);
      continue;
    }
    switch (spec.Kind) {
      case TKind::Label:
        // Labels lack SS_NOPREFIX so that an ampersand underlines their mnemonic; the notes below
        // have it, so an ampersand in their text stays visible.
        MakeChild(window_, L"STATIC", spec.Control == TControl::Version ? SS_CENTER : SS_LEFT, id);
        break;
      case TKind::Note:
        // The line under the tree has a hint (the mods' warnings): it takes the mouse for it.
        MakeChild(window_, L"STATIC", SS_LEFT | SS_NOPREFIX | (spec.Control == TControl::StatusLine ? SS_NOTIFY : 0),
                  id);
        break;
      case TKind::Path:
        // Read-only rather than disabled or static, so a long path can still be scrolled, selected
        // and copied.
        MakeChild(window_, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, id, nullptr, WS_EX_CLIENTEDGE);
        break;
      case TKind::Button: MakeChild(window_, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, id); break;
      case TKind::Dots:
        MakeChild(window_, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, id);
        SetWindowTextW(GetDlgItem(window_, id), L"...");
        break;
      // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not flip itself when clicked. The mark changes
      // only when Draw sets it, so a command the logic turns down leaves the box as it was.
      case TKind::Check: MakeChild(window_, L"BUTTON", WS_TABSTOP | BS_CHECKBOX, id); break;
      case TKind::Group: MakeChild(window_, L"BUTTON", BS_GROUPBOX, id); break;
      case TKind::Tool: MakeChild(window_, L"BUTTON", WS_TABSTOP | BS_OWNERDRAW, id); break;
    }
    hints_.Set(GetDlgItem(window_, id), {});
  }
  // What the window is for: Enter presses it.
  SendMessageW(Control(TControl::Delete), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
  DragAcceptFiles(window_, TRUE);
}

// Sets the flag that makes WM_DPICHANGED keep this scale instead of taking the monitor's.
void TWinMain::UseScale(UINT dpi) {
  scaleForced_ = true;
  ApplyScale(dpi);
}

// Fonts are made first, then handed to the children without a repaint, and Layout runs once the
// new scale and fonts are in place. One InvalidateRect at the end repaints the window.
void TWinMain::ApplyScale(UINT dpi) {
  dpi_ = dpi;
  fonts_.Make(dpi);
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Normal()), FALSE);
  // This second pass must follow the loop above, which has just given the normal font to the bold
  // controls too.
  for (const RControlSpec& spec : MainControls())
    if (spec.Bold) SendMessageW(Control(spec.Control), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Bold()), FALSE);
  tree_.SetScale(dpi, fonts_.Normal());
  spaceBar_.SetFont(fonts_.Normal());
  hints_.SetScale(dpi);
  treeHints_.SetScale(dpi);
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

// A control belongs to one of two hint sets; the tree's set is asked only when the controls' set
// has no text for it.
std::wstring TWinMain::HintOf(HWND control) const {
  const std::wstring text = hints_.TextOf(control);
  return text.empty() ? treeHints_.TextOf(control) : text;
}

void TWinMain::Show(int how) {
  RestorePlace();
  ShowWindow(window_, how);
  UpdateWindow(window_);
  SetTimer(window_, kRefreshTimer, 300, nullptr);
  if (startTimer_) SetTimer(window_, kStartTimer, 250, nullptr);
  SetFocus(Control(TControl::Delete));
}

// Compares the new captions with the ones kept from the last draw, before mnemonics were added.
// Comparing with the controls' own texts would not do, as those contain the added ampersands.
void TWinMain::ApplyCaptions(const RWindowState& state) {
  // Every caption shown at once gets a letter of its own, the most used first.
  static constexpr TControl kOrder[] = {TControl::Delete,
                                        TControl::Scan,
                                        TControl::Backup,
                                        TControl::KeepPreferences,
                                        TControl::GameCenter,
                                        TControl::DownloadClient,
                                        TControl::DownloadWGCheck,
                                        TControl::HomeSite,
                                        TControl::Components,
                                        TControl::BackupInternalMods,
                                        TControl::BackupExternalMods,
                                        TControl::BackupCache,
                                        TControl::BackupLogs,
                                        TControl::BackupScreenshots,
                                        TControl::BackupReplays};
  bool changed = false;
  for (const TControl c : kOrder) {
    const std::wstring caption = W(state[c].Caption);
    if (captions_[c] != caption) changed = true;
    captions_[c] = caption;
  }
  // One changed caption can claim a letter that another one holds, so the letters are dealt out
  // again for the whole list. WithMnemonics is given the captions in kOrder, and its results are
  // matched back by index.
  if (changed) {
    std::vector<std::wstring> plain;
    for (const TControl c : kOrder) plain.push_back(captions_[c]);
    const std::vector<std::wstring> marked = WithMnemonics(plain);
    for (std::size_t i = 0; i < std::size(kOrder); ++i) SetText(Control(kOrder[i]), marked[i]);
  }
  for (const TControl c : {TControl::Options, TControl::BackupNote, TControl::StatusLine, TControl::Version}) {
    const std::wstring caption = c == TControl::Options ? Plain(state[c].Caption) : W(state[c].Caption);
    if (captions_[c] != caption) changed = true;
    captions_[c] = caption;
    SetText(Control(c), caption);
  }
  // Paths read as Windows writes them, with backslashes.
  for (const TControl c : {TControl::ClientPath, TControl::BackupFile})
    SetText(Control(c), WindowsPath(state[c].Caption));
  // Only captions count as a change here. A new path leaves the layout alone because its field
  // scrolls.
  if (changed) Layout();
}

// Brings the controls in line with the state and gathers changes of visibility in moved, so that
// Layout runs once at the end instead of once per control.
void TWinMain::Draw(const RWindowState& state) {
  if (window_ == nullptr) return;
  if (title_ != state.Caption) {
    title_ = state.Caption;
    SetWindowTextW(window_, W(title_).c_str());
  }
  ApplyCaptions(state);
  bool moved = false;
  for (const RControlSpec& spec : MainControls()) {
    const RControlState& c = state[spec.Control];
    HWND control = Control(spec.Control);
    if (spec.Kind != TKind::Label && spec.Kind != TKind::Note)
      if ((IsWindowEnabled(control) != FALSE) != c.Enabled) EnableWindow(control, c.Enabled);
    if (spec.Kind == TKind::Label || spec.Kind == TKind::Note) EnableWindow(control, c.Enabled);
    if (spec.Kind == TKind::Check) {
      const WPARAM check = c.Checked ? BST_CHECKED : BST_UNCHECKED;
      if (static_cast<WPARAM>(SendMessageW(control, BM_GETCHECK, 0, 0)) != check)
        SendMessageW(control, BM_SETCHECK, check, 0);
    }
    // The count test makes the first draw act on a control not yet in the map. Without it,
    // operator[] would insert false, and a control that starts hidden would seem to be hidden
    // already.
    if (visible_.count(spec.Control) == 0 || visible_[spec.Control] != c.Visible) {
      visible_[spec.Control] = c.Visible;
      ShowWindow(control, c.Visible ? SW_SHOWNA : SW_HIDE);
      moved = true;
    }
    const bool path = spec.Control == TControl::ClientPath || spec.Control == TControl::BackupFile;
    hints_.Set(control, path ? WindowsPath(c.Hint) : W(c.Hint));
  }
  // A new tree revision rebuilds the tree with its checks, so the checks' revision is taken over
  // too. If only the checks moved on, ShowChecks is enough. Both revisions start at the largest
  // value, so that the first draw counts as a change.
  if (state.TreeRevision != treeRevision_) {
    treeRevision_ = state.TreeRevision;
    checksRevision_ = state.ChecksRevision;
    tree_.Show(state.Tree);
  } else if (state.ChecksRevision != checksRevision_) {
    checksRevision_ = state.ChecksRevision;
    tree_.ShowChecks(state.Tree);
  }
  // The bar depends on both revisions: going from {3, 7} to {3, 8} refreshes it although the tree
  // is not rebuilt.
  if (spaceRevision_ != std::pair{state.TreeRevision, state.ChecksRevision}) {
    spaceRevision_ = {state.TreeRevision, state.ChecksRevision};
    const bool shown = spaceBar_.Show(state.Space);
    if ((IsWindowVisible(spaceBar_.Handle()) != FALSE) != shown) {
      ShowWindow(spaceBar_.Handle(), shown ? SW_SHOWNA : SW_HIDE);
      moved = true;
    }
  }
  if (tree_.ShowPathPrompt != state.PathPrompt || tree_.PromptText != state.PromptText) {
    tree_.ShowPathPrompt = state.PathPrompt;
    tree_.PromptText = state.PromptText;
    tree_.Repaint();
  }
  if (moved) Layout();
  // The tool buttons are drawn by OnDrawItem, so Windows does not know when their look is out of
  // date. No erasing is asked for, since OnDrawItem fills the whole rectangle itself.
  for (const RControlSpec& spec : MainControls())
    if (spec.Kind == TKind::Tool) InvalidateRect(Control(spec.Control), nullptr, FALSE);
  // Posted, not sent: closing is handled from the message loop after Draw and the logic's call
  // that led to it have returned.
  if (state.Close) PostMessageW(window_, WM_CLOSE, 0, 0);
}

std::optional<std::string> TWinMain::AskFile(const RFileQuestion& question) {
  if (AskFileSeam) return AskFileSeam(question);
  return AskFileInDialog(window_, question);
}

// An empty std::function would throw when called; testing it first turns that case into a plain
// false.
bool TWinMain::HandToDesktop(const std::string& target) { return OpenAddress && OpenAddress(target); }
bool TWinMain::LaunchProgram(const std::string& exe, const std::string& winePrefix) {
  return StartGameProgram && StartGameProgram(exe, winePrefix);
}

void TWinMain::OnCommand(int id, int code, HWND from) {
  if (id == IDOK) {
    // Enter: the default button, when it can be pressed.
    if (IsWindowEnabled(Control(TControl::Delete))) logic_.Command(TControl::Delete);
    return;
  }
  // A control's id is 1000 plus its TControl number, so number 5 arrives as 1005. Ids outside the
  // range, such as the tree's 900, end here before the cast.
  if (id < kFirstControlId || id >= kFirstControlId + static_cast<int>(kControlCount)) return;
  // BN_CLICKED is 0, the same value as STN_CLICKED from a static control with SS_NOTIFY. A click
  // on the status line therefore passes this test, and the kind check below has to stop it.
  if (code != BN_CLICKED) return;
  const auto control = static_cast<TControl>(id - kFirstControlId);
  const RControlSpec* spec = SpecOf(control);
  // A line of text that takes the mouse for its hint is no button.
  if (spec == nullptr || spec->Kind == TKind::Note || spec->Kind == TKind::Label) return;
  // The cases that return are served by the window itself, through a menu, the tree or the server
  // information; the others become commands to the logic.
  switch (control) {
    case TControl::SettingsMenu: OpenSettingsMenu(from); return;
    case TControl::OpenMenu: OpenFolderMenu(from); return;
    case TControl::DownloadClient:
    case TControl::DownloadWGCheck: OpenRegionMenu(from, control); return;
    case TControl::CollapseTree: tree_.CollapseAll(); return;
    case TControl::ExpandTree: tree_.ExpandAll(); return;
    case TControl::ServerInfoOn:
    case TControl::ServerInfoOff: OpenServerInfo(); return;
    default: break;
  }
  // A box sends the state it is to take; the state drawn afterwards shows it.
  logic_.Command(control, spec->Kind == TKind::Check ? !logic_.State()[control].Checked : 0);
}

// Paints a tool button from nothing: background, sunken edge while pressed, glyph, focus frame. A
// pressed glyph moves one pixel right and down.
void TWinMain::OnDrawItem(const DRAWITEMSTRUCT& item) {
  const RControlSpec* spec = SpecOf(static_cast<TControl>(static_cast<int>(item.CtlID) - kFirstControlId));
  if (spec == nullptr) return;
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (pressed) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  RECT glyph = r;
  const int inset = Scaled(3, dpi_) + (pressed ? 1 : 0);
  InflateRect(&glyph, -Scaled(3, dpi_), -Scaled(3, dpi_));
  OffsetRect(&glyph, pressed ? 1 : 0, pressed ? 1 : 0);
  static_cast<void>(inset);
  DrawGlyph(dc, glyph, spec->Glyph, enabled);
  // ODS_NOFOCUSRECT is set while Windows hides keyboard cues, so the frame appears only when the
  // system wants focus shown.
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    RECT focus = r;
    InflateRect(&focus, -1, -1);
    DrawFocusRect(dc, &focus);
  }
}

// Only the first of several dropped files is taken. The buffer holds the longest path Windows
// allows, and DragFinish runs before the length test so that the drop's memory is freed even when
// no name was read.
void TWinMain::OnDrop(HDROP drop) {
  wchar_t first[32768] = {};
  const UINT length = DragQueryFileW(drop, 0, first, static_cast<UINT>(std::size(first)));
  DragFinish(drop);
  if (length == 0) return;
  // The drop ends before the scan starts, so the desktop's drag does not wait for it.
  auto* path = new std::string(U(std::wstring_view(first, length)));
  // Ownership of the string goes with the message; the kDropped case in Handle wraps it in a
  // unique_ptr.
  PostMessageW(window_, kDropped, 0, reinterpret_cast<LPARAM>(path));
}

// Stores the position in pixels but the size in unscaled units, so the window keeps its apparent
// size on a monitor with another scale. The normal rectangle is used, so a maximized window still
// remembers its smaller size.
void TWinMain::KeepPlace() {
  WINDOWPLACEMENT place{};
  place.length = sizeof place;
  GetWindowPlacement(window_, &place);
  // The window's own area of its normal place, in the layout's units, as the Qt window keeps it.
  RECT frame = place.rcNormalPosition;
  RECT none{0, 0, 0, 0};
  // Framing an empty rectangle yields the border widths, with left and top negative. With a border
  // of {-8, -31, 8, 8} at 96 dpi, a frame from (100, 100) to (561, 804) gives a client area at
  // (108, 131) of 445 by 665.
  const RECT border = FrameFor(none, kStyle, kExStyle, false, dpi_);
  RWindowPlace kept;
  kept.Normal = {frame.left - border.left, frame.top - border.top,
                 Unscaled(frame.right - frame.left - (border.right - border.left), dpi_),
                 Unscaled(frame.bottom - frame.top - (border.bottom - border.top), dpi_)};
  kept.Maximized = place.showCmd == SW_SHOWMAXIMIZED || IsZoomed(window_);
  keptPlace_ = kept;
}

namespace {

// Called once per monitor, with the address of RestorePlace's vector in the LPARAM. It returns
// TRUE even if a monitor gives no information, because FALSE would end the enumeration.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<RPlaceRect>*>(areas)->push_back({info.rcWork.left, info.rcWork.top,
                                                                  info.rcWork.right - info.rcWork.left,
                                                                  info.rcWork.bottom - info.rcWork.top});
  return TRUE;
}

}  // namespace

// Reverses KeepPlace: the logic is offered the usable areas and the least size, and if it returns
// no place, a centred default is worked out. Both ways give a client rectangle, to which the frame
// is added at the end.
void TWinMain::RestorePlace() {
  RECT none{0, 0, 0, 0};
  const RECT border = FrameFor(none, kStyle, kExStyle, false, dpi_);
  const int frameW = border.right - border.left, frameH = border.bottom - border.top;
  // The work areas, less the frame, in which the window's own area must lie.
  std::vector<RPlaceRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  // With the border {-8, -31, 8, 8} at 96 dpi, a work area of 1920 by 1040 at (0, 0) becomes 1904
  // by 1001 at (8, 31). An area smaller than the frame gets size 0, not a negative one.
  for (RPlaceRect& a : areas) {
    a = {a.Left - border.left, a.Top - border.top, std::max(0, Unscaled(a.Width - frameW, dpi_)),
         std::max(0, Unscaled(a.Height - frameH, dpi_))};
  }
  const SIZE least{Unscaled(minimum_.cx, dpi_), Unscaled(minimum_.cy, dpi_)};
  const std::optional<RWindowPlace> kept = logic_.KeptPlace(areas, least.cx, least.cy);
  RECT client;
  if (kept) {
    client = {kept->Normal.Left, kept->Normal.Top, kept->Normal.Left + Scaled(kept->Normal.Width, dpi_),
              kept->Normal.Top + Scaled(kept->Normal.Height, dpi_)};
  } else {
    // The described size, in the middle of the screen.
    const int w = std::max(Scaled(445, dpi_), static_cast<int>(minimum_.cx));
    const int h = std::max(Scaled(665, dpi_), static_cast<int>(minimum_.cy));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The height gives way on a low screen: with 700 pixels of work area and a 39 pixel frame, 665
    // shrinks to 661. The layout's minimum still wins below, even if the window then exceeds the
    // screen.
    const int hFit = std::min<int>(h, work.bottom - work.top - frameH);
    client = {work.left + (work.right - work.left - w) / 2, work.top + (work.bottom - work.top - hFit) / 2, 0, 0};
    client.right = client.left + w;
    client.bottom = client.top + std::max<int>(hFit, minimum_.cy);
  }
  const RECT frame = FrameFor(client, kStyle, kExStyle, false, dpi_);
  SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (kept && kept->Maximized) ShowWindow(window_, SW_MAXIMIZE);
}

void TWinMain::OnContextMenu(HWND from, LPARAM at) {
  if (from != tree_.Handle()) return;
  // These macros keep the sign, which matters because a monitor left of or above the primary one
  // has negative coordinates.
  POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  int node = -1;
  if (screen.x == -1 && screen.y == -1) {
    // From the keyboard: the selected node's menu, at its text.
    node = tree_.SelectedNode();
    RECT text{};
    // TRUE asks for the rectangle of the text alone. The call fails for an item that is not
    // visible, and then no menu opens.
    if (node < 0 || !TreeView_GetItemRect(from, tree_.ItemOf(node), &text, TRUE)) return;
    screen = {text.left, text.bottom};
    ClientToScreen(from, &screen);
  } else {
    POINT client = screen;
    ScreenToClient(from, &client);
    node = tree_.NodeAt(client);
  }
  if (node >= 0) OpenNodeMenu(node, screen);
}

LRESULT CALLBACK TWinMain::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = WindowObject<TWinMain>(window, message, l);
  // WM_NCCREATE arrives before CreateWindowExW returns, so window_ is set here for the messages
  // handled during creation. Those without an object yet go to DefWindowProcW.
  if (message == WM_NCCREATE) self->window_ = window;
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  // An exception may not cross the system's frames: the error handler is told here.
  try {
    return self->Handle(message, w, l);
  } catch (...) {
    // If the report asks for it, the message loop is ended with exit code 1; otherwise the failed
    // message counts as handled and the program goes on.
    if (ReportEscapedException(self->logic_.ErrorHandler(), std::current_exception())) PostQuitMessage(1);
    return 0;
  }
}

// A case that returns has dealt with its message; one that breaks leaves it to DefWindowProcW.
LRESULT TWinMain::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE: Layout(); return 0;
    // minimum_ measures the client area, while Windows wants the outer size, so the frame is
    // added.
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      RECT client{0, 0, minimum_.cx, minimum_.cy};
      const RECT frame = FrameFor(client, kStyle, kExStyle, false, dpi_);
      info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_DPICHANGED: {
      // The scale is applied before the resize, so the Layout triggered by WM_SIZE already works
      // with the new fonts. Under a forced scale only the suggested rectangle is taken.
      if (!scaleForced_) ApplyScale(HIWORD(w));
      const auto* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_COMMAND: OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)); return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(l);
      if (hints_.OnNotify(header) || treeHints_.OnNotify(header)) return 0;
      LRESULT result = 0;
      if (tree_.OnNotify(header, result)) return result;
      break;
    }
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<HWND>(w), l); return 0;
    case WM_DRAWITEM: OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l)); return TRUE;
    // Read-only edit fields send this message too, so anything but the status line keeps the
    // default colours. The returned brush is a system one and must not be deleted.
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(w);
      if (reinterpret_cast<HWND>(l) == Control(TControl::StatusLine)) {
        // The server's state in dark red, lightened where the background is dark.
        const RColor red = ReadableOn({0x80, 0, 0}, ColourOf(GetSysColor(COLOR_BTNFACE)));
        SetTextColor(dc, RGB(red.R, red.G, red.B));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    case WM_DROPFILES: OnDrop(reinterpret_cast<HDROP>(w)); return 0;
    case kDropped: {
      // The unique_ptr frees the string even when DropFile throws and Proc catches the exception.
      std::unique_ptr<std::string> path(reinterpret_cast<std::string*>(l));
      logic_.DropFile(*path);
      return 0;
    }
    case WM_TIMER:
      if (w == kStartTimer) {
        // Win32 timers repeat until killed. Killing this one before the call keeps it from firing
        // again if StartTimerFired runs a message loop of its own.
        KillTimer(window_, kStartTimer);
        logic_.StartTimerFired();
        SetForegroundWindow(window_);
      } else if (w == kRefreshTimer) {
        logic_.Tick();
      }
      return 0;
    // Dialog keyboard handling asks for the default button with this message; the answer names the
    // same button that IDOK presses in OnCommand.
    case DM_GETDEFID: return MAKELRESULT(IdOf(TControl::Delete), DC_HASDEFID);
    case WM_CLOSE:
      // The place is read while the window is still shown, because the logic receives it along
      // with the request. If the logic refuses, the window and its timers stay as they are.
      KeepPlace();
      if (!logic_.CloseRequested(keptPlace_)) return 0;
      KillTimer(window_, kRefreshTimer);
      KillTimer(window_, kStartTimer);
      ShowWindow(window_, SW_HIDE);
      closed_ = true;
      if (QuitOnClose) PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, w, l);
}

}  // namespace zelvar::winui
