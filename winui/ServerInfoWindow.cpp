/*
 * Shows a server information state as a tree under a heading, with two owner-drawn buttons that
 * collapse or expand its nodes. The constructor builds the window, its controls and the tree's
 * items from the state. Run then shows the window and pumps messages until Proc sets closed_, and
 * the destructor takes the window down. Handles gathered while the tree is filled are kept in
 * items_, which the two buttons later walk.
 */
#include "winui/ServerInfoWindow.h"

#include "frontend/ServerInfoState.h"
#include "winui/Dpi.h"
#include "winui/Fonts.h"
#include "winui/Glyphs.h"
#include "winui/MessagePump.h"
#include "winui/Modal.h"
#include "winui/Wide.h"

#include <commctrl.h>

#include <utility>
#include <vector>

namespace zelvar::winui {
namespace {

constexpr int kCollapseId = 10;
constexpr int kExpandId = 11;

class TServerInfoWindow {
 public:
  // The fonts come before the children, as Child hands each one the normal font. CentreOver is
  // last: the resize it causes sends WM_SIZE, and Layout needs the controls to exist by then.
  TServerInfoWindow(HWND owner, RServerInfoState state) : state_(std::move(state)) {
    window_ = MakeOwnedWindow(L"ZelvarServerInfo", Proc, owner, W(state_.Caption).c_str(),
                              WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, this);
    dpi_ = DpiOf(owner);
    fonts_.Make(dpi_);
    heading_ = Child(L"STATIC", SS_LEFT | SS_NOPREFIX, 0);
    SetWindowTextW(heading_, W(state_.Heading).c_str());
    collapse_ = Child(L"BUTTON", WS_TABSTOP | BS_OWNERDRAW, kCollapseId);
    expand_ = Child(L"BUTTON", WS_TABSTOP | BS_OWNERDRAW, kExpandId);
    tree_ = Child(WC_TREEVIEWW, WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 1, WS_EX_CLIENTEDGE);
    SendMessageW(tree_, TVM_SETINDENT, Scaled(22, dpi_), 0);
    // The state decides once whether each button works; folding by hand in the tree doesn't change
    // this.
    EnableWindow(collapse_, state_.CanCollapse);
    EnableWindow(expand_, state_.CanExpand);
    Fill();
    // 606 × 349 as described, centred on the main window.
    CentreOver(window_, owner, RECT{0, 0, Scaled(606, dpi_), Scaled(349, dpi_)}, WS_OVERLAPPEDWINDOW,
               WS_EX_DLGMODALFRAME, dpi_);
  }
  ~TServerInfoWindow() {
    // Windows destroys an owned window along with its owner, so the handle may already be gone
    // here.
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  void Run() {
    TModalScope modal(GetWindow(window_, GW_OWNER));
    ShowWindow(window_, SW_SHOW);
    SetFocus(tree_);
    PumpUntil([this] { return closed_; });
    // Hidden while the modal scope still stands, as modal goes only when Run returns.
    ShowWindow(window_, SW_HIDE);
  }

 private:
  HWND Child(const wchar_t* type, DWORD style, int id, DWORD exStyle = 0) {
    return MakeChild(window_, type, style, id, fonts_.Normal(), exStyle);
  }

  // Adds a node and then, by recursion, its children, which need the handle of their parent. Only
  // the root is bold, as the recursion passes false.
  HTREEITEM Add(const RServerInfoNode& node, HTREEITEM parent, bool bold) {
    const std::wstring text = W(node.Text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_STATE;
    // The tree copies the text during the insertion, so the local string need not outlive it. The
    // cast only satisfies the structure, which is shared with calls that write.
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.state = bold ? TVIS_BOLD : 0;
    insert.item.stateMask = TVIS_BOLD;
    HTREEITEM item = TreeView_InsertItem(tree_, &insert);
    items_.push_back(item);
    for (const RServerInfoNode& child : node.Children) Add(child, item, false);
    // This has to follow the children: a node without any can't be expanded.
    if (node.Expanded) TreeView_Expand(tree_, item, TVE_EXPAND);
    return item;
  }

  void Fill() {
    // Painting is off while the nodes go in, so the tree is drawn once and not per node.
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    Add(state_.Root, TVI_ROOT, true);
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  }

  void Layout() {
    RECT client;
    GetClientRect(window_, &client);
    const int tool = Scaled(26, dpi_), top = Scaled(42, dpi_), line = TextSize(fonts_.Normal(), L"Ag").cy;
    // With unscaled values and a client width of 606, the heading runs from 11 to 541, Collapse
    // from 546 to 572 and Expand from 572 to 598, both 8 below the top. The tree takes all that
    // lies under the 42 strip.
    MoveWindow(heading_, Scaled(11, dpi_), (top - line) / 2, client.right - 2 * tool - Scaled(24, dpi_), line, TRUE);
    MoveWindow(collapse_, client.right - 2 * tool - Scaled(8, dpi_), (top - tool) / 2, tool, tool, TRUE);
    MoveWindow(expand_, client.right - tool - Scaled(8, dpi_), (top - tool) / 2, tool, tool, TRUE);
    MoveWindow(tree_, 0, top, client.right, client.bottom - top, TRUE);
  }

  void Fold(bool expand) {
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    // Leaves are in the list too, and the call does nothing for them. TVE_COLLAPSE alone keeps the
    // children, so the stored handles stay valid for the next Fold.
    for (HTREEITEM item : items_) TreeView_Expand(tree_, item, expand ? TVE_EXPAND : TVE_COLLAPSE);
    // Expanded, the first node is at the top.
    if (expand && !items_.empty()) TreeView_EnsureVisible(tree_, items_.front());
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = WindowObject<TServerInfoWindow>(window, message, l);
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    switch (message) {
      case WM_SIZE: self->Layout(); return 0;
      case WM_GETMINMAXINFO: {
        // The smallest size is meant for the client area, while ptMinTrackSize wants the whole
        // window, so the frame is added first.
        RECT least{0, 0, Scaled(400, self->dpi_), Scaled(300, self->dpi_)};
        const RECT frame = FrameFor(least, WS_OVERLAPPEDWINDOW, WS_EX_DLGMODALFRAME, false, self->dpi_);
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
      }
      case WM_COMMAND:
        if (LOWORD(w) == kCollapseId) self->Fold(false);
        if (LOWORD(w) == kExpandId) self->Fold(true);
        if (LOWORD(w) == IDCANCEL) self->closed_ = true;  // Esc
        return 0;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(l);
        if (header->hwndFrom == self->tree_ && header->code == NM_CUSTOMDRAW) {
          auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(l);
          // The tree sends the item stages only when asked for them here; without this answer the
          // code below would never run for a node.
          if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
          // The focused node is drawn as the others are.
          draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
          draw->clrTextBk = GetSysColor(COLOR_WINDOW);
          draw->clrText = GetSysColor(COLOR_WINDOWTEXT);
          return CDRF_DODEFAULT;
        }
        break;
      }
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        RECT r = item->rcItem;
        FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
        if ((item->itemState & ODS_SELECTED) != 0) DrawEdge(item->hDC, &r, BDR_SUNKENOUTER, BF_RECT);
        // A button of 26 leaves 18 for the glyph, 4 being taken from each side.
        InflateRect(&r, -Scaled(4, self->dpi_), -Scaled(4, self->dpi_));
        DrawGlyph(item->hDC, r, item->CtlID == kCollapseId ? TGlyph::Collapse : TGlyph::Expand,
                  (item->itemState & ODS_DISABLED) == 0);
        return TRUE;
      }
      // Answered here, since the default handling would destroy the window while Run still uses
      // it.
      case WM_CLOSE: self->closed_ = true; return 0;
      default: break;
    }
    return DefWindowProcW(window, message, w, l);
  }

  RServerInfoState state_;
  HWND window_ = nullptr;
  HWND heading_ = nullptr;
  HWND collapse_ = nullptr;
  HWND expand_ = nullptr;
  HWND tree_ = nullptr;
  // Parents stand before their children, so the front is the root, which Fold scrolls to.
  std::vector<HTREEITEM> items_;
  TFonts fonts_;
  UINT dpi_ = 96;
  bool closed_ = false;
};

}  // namespace

void RunServerInfoWindow(HWND owner, RServerInfoState state) {
  TServerInfoWindow window(owner, std::move(state));
  window.Run();
}

}  // namespace zelvar::winui
