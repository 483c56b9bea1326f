#include "winui/SpaceBar.h"

#include "winui/Dpi.h"
#include "winui/Fonts.h"
#include "winui/Hints.h"
#include "winui/Wide.h"

namespace zelvar::winui {
namespace {

constexpr int kGap = 6;  // between the segments and the sizes

}  // namespace

void TSpaceBar::Create(HWND parent, int id, THints& hints) {
  static const bool registered = [] {
    WNDCLASSW type{};
    type.lpfnWndProc = Proc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = L"ZelvarSpaceBar";
    return RegisterClassW(&type) != 0;
  }();
  static_cast<void>(registered);
  bar_ = CreateWindowExW(0, L"ZelvarSpaceBar", L"", WS_CHILD, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
  hints.SetSource(bar_, [this] {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(bar_, &at);
    return HintAt(at);
  });
}

bool TSpaceBar::Show(const TScanTree& tree) {
  tree_ = tree;
  shares_ = SpaceShares(tree_, Settings());
  InvalidateRect(bar_, nullptr, TRUE);
  return !shares_.empty();
}

RECT TSpaceBar::TotalRect() const {
  RECT client;
  GetClientRect(bar_, &client);
  const SIZE text = TextSize(font_, W(SpaceTotalText(tree_, Settings())).c_str());
  return {client.right - text.cx, 0, client.right, client.bottom};
}

std::vector<RSpaceSegment> TSpaceBar::Segments() const {
  return LaySpaceSegments(shares_, TotalRect().left - Scaled(kGap, DpiOf(bar_)));
}

std::wstring TSpaceBar::HintAt(POINT point) const {
  RECT client;
  GetClientRect(bar_, &client);
  if (point.y < 0 || point.y >= client.bottom) return {};
  for (const RSpaceSegment& s : Segments())
    if (point.x >= s.Left && point.x < s.Right) return W(SpaceSegmentHint(s.Share, tree_.TotalSize()));
  const RECT total = TotalRect();
  if (point.x >= total.left && point.x < total.right) return W(SpaceTotalHint(tree_, Settings()));
  return {};
}

void TSpaceBar::Paint(HDC dc) const {
  RECT client;
  GetClientRect(bar_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (const RSpaceSegment& s : Segments()) {
    const RColor c = SegmentColour(s.Share);
    HBRUSH brush = CreateSolidBrush(RGB(c.R, c.G, c.B));
    RECT r{s.Left, 0, s.Right, client.bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    // A light line between neighbours, as several categories share a colour.
    if (s.Right - s.Left > 2) {
      RECT line{s.Right - 1, 0, s.Right, client.bottom};
      FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
  }
  RECT total = TotalRect();
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const std::wstring text = W(SpaceTotalText(tree_, Settings()));
  DrawTextW(dc, text.c_str(), -1, &total, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

LRESULT CALLBACK TSpaceBar::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams));
  const auto* self = reinterpret_cast<const TSpaceBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    self->Paint(dc);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, w, l);
}

}  // namespace zelvar::winui
