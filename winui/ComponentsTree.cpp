/*
 * Keeps a Win32 TreeView in step with a frontend tree held in shown_. Show builds one item per
 * node; items_ maps a node's index to its item, and the item's lParam maps back, so clicks,
 * painting and hints all work with node indices. Create comes first, since the other calls send
 * messages to its window. Input reaches the class in two ways: the subclass procedure sees the
 * mouse and paint messages, and OnNotify gets what the parent forwards. A toggle does not change
 * the tree here: it is reported through ToggleAsked, and new states arrive by ShowChecks.
 */
#include "winui/ComponentsTree.h"

#include "frontend/NodeHint.h"
#include "frontend/ReadableColour.h"
#include "winui/CheckImages.h"
#include "winui/Dpi.h"
#include "winui/Hints.h"
#include "winui/Wide.h"

#include <utility>

namespace zelvar::winui {
namespace {

RColor ColourOf(COLORREF c) {
  return {static_cast<std::uint8_t>(GetRValue(c)), static_cast<std::uint8_t>(GetGValue(c)),
          static_cast<std::uint8_t>(GetBValue(c))};
}

}  // namespace

TComponentsTree::~TComponentsTree() {
  // The TreeView does not destroy a state image list, so this class owns it.
  if (checks_ != nullptr) ImageList_Destroy(checks_);
}

// The window starts with no size; placing it is left to the caller. Its own tooltips are off
// because the hints come through THints.
void TComponentsTree::Create(HWND parent, int id, THints& hints) {
  hints_ = &hints;
  tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                              TVS_NOTOOLTIPS | TVS_DISABLEDRAGDROP,
                          0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tree_, TVM_SETINDENT, 22, 0);
  // The subclass and the hint source both keep a bare pointer to this object, so it has to stay at
  // its address.
  SetWindowSubclass(tree_, Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  hints.SetSource(tree_, [this] {
    // The pointer's position is read when the hint is asked for, not when the source is set.
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(tree_, &at);
    return HintOf(NodeAt(at));
  });
}

void TComponentsTree::SetScale(UINT dpi, HFONT font) {
  dpi_ = dpi;
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(tree_, TVM_SETINDENT, Scaled(22, dpi), 0);
  // The new list is set before the old one is destroyed, so the control does not hold a dead
  // handle in between.
  HIMAGELIST old = checks_;
  checks_ = MakeCheckImages(tree_, dpi, GetSysColor(COLOR_WINDOW));
  SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(checks_));
  if (old != nullptr) ImageList_Destroy(old);
}

void TComponentsTree::Insert(int node, HTREEITEM parent) {
  const TScanTreeNode& n = shown_.Nodes[static_cast<std::size_t>(node)];
  const std::wstring caption = W(n.Caption);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  insert.item.pszText = const_cast<wchar_t*>(caption.c_str());
  // The index is the way back from an item to its node; it is meaningful only for the tree now in
  // shown_.
  insert.item.lParam = node;
  const bool bold = ClientState && NodeLook(shown_, node, ClientState()).Bold;
  // The state image index sits in bits 12 to 15 of the item state: check state 2 becomes 0x2000.
  // Index 0 means no image.
  insert.item.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(n.State)) | (bold ? TVIS_BOLD : 0);
  insert.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_BOLD;
  HTREEITEM item =
      reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  items_[static_cast<std::size_t>(node)] = item;
  // Children go in after their parent because they need its item handle. The reference n stays
  // valid as shown_ does not change during the walk.
  for (const int child : n.Children) Insert(child, item);
}

void TComponentsTree::Show(TScanTree tree) {
  SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  // Removes all items while shown_ still holds the nodes their indices refer to.
  SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  shown_ = std::move(tree);
  // Sized before the inserts, as Insert writes each handle at its node's index.
  items_.assign(shown_.Nodes.size(), nullptr);
  // Only nodes without a parent start here; Insert reaches the rest through Children.
  for (int i = 0; i < static_cast<int>(shown_.Nodes.size()); ++i)
    if (shown_.Nodes[static_cast<std::size_t>(i)].Parent < 0) Insert(i, TVI_ROOT);
  // A separate pass, because an item can be expanded only once its children are inserted.
  for (std::size_t i = 0; i < shown_.Nodes.size(); ++i)
    if (shown_.Nodes[i].Expanded) Expand(items_[i], TVE_EXPAND);
  if (!items_.empty()) {
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items_[0]));
    SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items_[0]));
  }
  // Forgets the old tree's hint key, so the next move over a node with a hint counts as a change.
  lastHint_ = -1;
  SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  Repaint();
}

void TComponentsTree::Expand(HTREEITEM item, UINT how) {
  SendMessageW(tree_, TVM_EXPAND, how, reinterpret_cast<LPARAM>(item));
}

void TComponentsTree::CollapseAll() {
  for (HTREEITEM item : items_) Expand(item, TVE_COLLAPSE);
}

void TComponentsTree::ExpandAll() {
  SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  for (HTREEITEM item : items_) Expand(item, TVE_EXPAND);
  // Scrolls back to the first node after the expansion, with redrawing still off.
  if (!items_.empty()) SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items_[0]));
  SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  Repaint();
}

// An index out of range, including the -1 for no node, gives a null item.
HTREEITEM TComponentsTree::ItemOf(int node) const {
  return node >= 0 && node < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(node)] : nullptr;
}

// Reads the index from the caret item's lParam; -1 when nothing is selected.
int TComponentsTree::SelectedNode() const {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (item == nullptr) return -1;
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return static_cast<int>(data.lParam);
}

int TComponentsTree::NodeAt(POINT point) const {
  TVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // The image, the label, the indent and the space to the right all count as the node. The expand
  // button does not, nor does the area below the last item.
  if (hit.hItem == nullptr || (hit.flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)) == 0) return -1;
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = hit.hItem;
  SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return static_cast<int>(data.lParam);
}

std::wstring TComponentsTree::HintOf(int node) const {
  if (node < 0 || node >= static_cast<int>(shown_.Nodes.size())) return {};
  return W(NodeHint(shown_.Nodes[static_cast<std::size_t>(node)], Language ? Language() : 0));
}

int TComponentsTree::CheckImageNodeAt(POINT point) const {
  TVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  return hit.hItem != nullptr && (hit.flags & TVHT_ONITEMSTATEICON) != 0 ? NodeAt(point) : -1;
}

// Equal keys mean the hint can stay. Node 7 with a path or read errors gives 1000007, a key of its
// own; other nodes share their type's number. A leaf with neither gives -1, the same as empty
// space.
long long TComponentsTree::HintKeyAt(POINT point) const {
  const int node = NodeAt(point);
  if (node < 0) return -1;
  const TScanTreeNode& n = shown_.Nodes[static_cast<std::size_t>(node)];
  // Leaves and incomplete nodes have hints of their own; the others one per type.
  if (!n.Path.empty() || !n.ReadErrors.empty()) return 1000000LL + node;
  return n.Type == ntLeaf ? -1 : n.Type;
}

// Passes the wish on and leaves shown_ alone. An index of -1 or an unset callback does nothing.
void TComponentsTree::Toggle(int node) {
  if (node >= 0 && node < static_cast<int>(shown_.Nodes.size()) && ToggleAsked) ToggleAsked(node);
}

void TComponentsTree::ShowChecks(const TScanTree& tree) {
  // Only the node count is compared: with equal counts, nodes are matched by index, so the caller
  // must pass the same nodes in the same order. Another count means a full rebuild.
  if (tree.Nodes.size() != shown_.Nodes.size()) {
    Show(tree);
    return;
  }
  for (std::size_t node = 0; node < tree.Nodes.size(); ++node) {
    const TScanTreeNode& now = tree.Nodes[node];
    // Only differing items are sent to the control, which leaves expansion, selection and scroll
    // position as they are.
    if (now.State != shown_.Nodes[node].State) {
      TVITEMW data{};
      data.mask = TVIF_STATE;
      data.hItem = items_[node];
      data.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(now.State));
      data.stateMask = TVIS_STATEIMAGEMASK;
      SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    }
    if (now.Caption != shown_.Nodes[node].Caption) {
      const std::wstring caption = W(now.Caption);
      TVITEMW data{};
      data.mask = TVIF_TEXT;
      data.hItem = items_[node];
      data.pszText = const_cast<wchar_t*>(caption.c_str());
      SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    }
  }
  // Replaced last, because the loop compares against the old states and captions.
  shown_ = tree;
}

bool TComponentsTree::OnNotify(const NMHDR* header, LRESULT& result) {
  if (header->hwndFrom != tree_) return false;
  switch (header->code) {
    case TVN_KEYDOWN: {
      const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(header);
      if (key->wVKey != VK_SPACE) return false;
      Toggle(SelectedNode());
      // Handled: no search for a node starting with a blank.
      result = 1;
      return true;
    }
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Without this answer the control sends no per-item draw notifications, and the colours
        // below would not be applied.
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      }
      if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return false;
      // For a TreeView this is the item's lParam, hence the node index set in Insert.
      const int node = static_cast<int>(draw->nmcd.lItemlParam);
      const COLORREF base = GetSysColor(COLOR_WINDOW);
      // The focused node is not highlighted: the colours carry the meaning.
      draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
      draw->clrTextBk = base;
      draw->clrText = GetSysColor(COLOR_WINDOWTEXT);
      if (node >= 0 && node < static_cast<int>(shown_.Nodes.size()) && ClientState) {
        const RNodeLook look = NodeLook(shown_, node, ClientState());
        if (look.Color) {
          // The look's colour is adjusted against the actual window background, which depends on
          // the system's colours.
          const RColor shown = ReadableOn(*look.Color, ColourOf(base));
          draw->clrText = RGB(shown.R, shown.G, shown.B);
        }
      }
      result = CDRF_DODEFAULT;
      return true;
    }
    default: return false;
  }
}

void TComponentsTree::PaintPrompt(HDC dc) const {
  RECT client;
  GetClientRect(tree_, &client);
  HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &client, white);
  DeleteObject(white);
  const int margin = Scaled(20, dpi_);
  // The text starts one margin above the middle: in a client area 300 pixels high at 96 dpi, at
  // 150 - 20 = 130.
  RECT text{client.left + margin, client.top + (client.bottom - client.top) / 2 - margin, client.right - margin,
            client.bottom};
  const RColor grey = ReadableOn({128, 128, 128}, ColourOf(GetSysColor(COLOR_WINDOW)));
  SetTextColor(dc, RGB(grey.R, grey.G, grey.B));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tree_, WM_GETFONT, 0, 0)));
  const std::wstring prompt = W(PromptText);
  DrawTextW(dc, prompt.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
}

LRESULT CALLBACK TComponentsTree::Subclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
  auto* tree = reinterpret_cast<TComponentsTree*>(self);
  switch (message) {
    case WM_PAINT:
      // Replaces the control's painting altogether; BeginPaint and EndPaint mark the area as
      // drawn, otherwise WM_PAINT would keep coming.
      if (tree->ShowPathPrompt && tree->shown_.Empty()) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        tree->PaintPrompt(dc);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    case WM_SIZE:
      // The prompt is centred in the new size.
      if (tree->ShowPathPrompt) InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_LBUTTONDOWN: {
      // A press on a check image: the toggle comes with the release on the same node.
      const POINT at{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      const int node = tree->CheckImageNodeAt(at);
      // Presses outside a check image go to the control as usual.
      if (node < 0) break;
      tree->pressed_ = node;
      // The control does not see this press, so taking the focus and selecting the node are done
      // here.
      SetFocus(window);
      SendMessageW(window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(tree->ItemOf(node)));
      // With the capture the release arrives even when the pointer has left the window.
      SetCapture(window);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (tree->pressed_ < 0) break;
      // Taken out before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so resets
      // pressed_.
      const int pressed = std::exchange(tree->pressed_, -1);
      ReleaseCapture();
      // The casts to short keep the sign: under capture, points left of or above the window are
      // negative.
      const POINT at{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      // The release may be anywhere on the same node, not just on its check image; on another node
      // the press is dropped.
      if (tree->NodeAt(at) == pressed) tree->Toggle(pressed);
      return 0;
    }
    // Losing the capture to another window cancels the press.
    case WM_CAPTURECHANGED: tree->pressed_ = -1; break;
    case WM_MOUSEMOVE: {
      // A hint per node type: moving within one type keeps it, another type replaces it.
      const POINT at{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      const long long key = tree->HintKeyAt(at);
      if (key != tree->lastHint_) {
        tree->lastHint_ = key;
        if (tree->hints_ != nullptr) tree->hints_->Renew();
      }
      break;
    }
    // A subclass has to be removed before its window is gone.
    case WM_NCDESTROY: RemoveWindowSubclass(window, Subclass, 1); break;
    default: break;
  }
  return DefSubclassProc(window, message, w, l);
}

}  // namespace zelvar::winui
