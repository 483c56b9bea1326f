/*
 * Draws a bar of coloured segments with a size text at its right end, and finds the hint for a
 * point on it. Show stores the state and asks for a repaint; painting and hints both take their
 * geometry from Segments and TotalRect, so a hint matches what is drawn. Create must come first,
 * as the rest works on its window.
 */
#include "winui/SpaceBar.h"

#include "winui/Dpi.h"
#include "winui/Fonts.h"
#include "winui/Hints.h"
#include "winui/Modal.h"
#include "winui/Wide.h"

namespace zelvar::winui {
namespace {

constexpr int kGap = 6;  // between the segments and the sizes

}  // namespace

void TSpaceBar::Create(HWND parent, int id, THints& hints) {
  // The static runs the registration once, however many bars are made.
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
  // Made without a size and not visible: placing and showing it is left to the caller. The window
  // and the hint source both keep this pointer, so the object must not move afterwards.
  bar_ = CreateWindowExW(0, L"ZelvarSpaceBar", L"", WS_CHILD, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
  hints.SetSource(bar_, [this] {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(bar_, &at);
    return HintAt(at);
  });
}

bool TSpaceBar::Show(const RSpaceBar& bar) {
  // An unchanged state causes no repaint.
  if (bar == shown_) return HasShares();
  shown_ = bar;
  InvalidateRect(bar_, nullptr, TRUE);
  return HasShares();
}

RECT TSpaceBar::TotalRect() const {
  RECT client;
  GetClientRect(bar_, &client);
  const SIZE text = TextSize(font_, W(shown_.TotalText).c_str());
  return {client.right - text.cx, 0, client.right, client.bottom};
}

// With a client width of 400 and a text 80 wide, the text starts at 320 and the segments get 314
// at an unscaled gap.
std::vector<RSpan> TSpaceBar::Segments() const {
  return SegmentSpans(shown_.Shares, TotalRect().left - Scaled(kGap, DpiOf(bar_)));
}

std::wstring TSpaceBar::HintAt(POINT point) const {
  RECT client;
  GetClientRect(bar_, &client);
  if (point.y < 0 || point.y >= client.bottom) return {};
  const std::vector<RSpan> spans = Segments();
  // The right edge is exclusive, so a point on a border belongs to one segment only. The gap
  // before the sizes gives no hint.
  for (std::size_t i = 0; i < spans.size() && i < shown_.Hints.size(); ++i)
    if (point.x >= spans[i].Left && point.x < spans[i].Left + spans[i].Width) return W(shown_.Hints[i]);
  const RECT total = TotalRect();
  if (point.x >= total.left && point.x < total.right) return W(shown_.TotalHint);
  return {};
}

void TSpaceBar::Paint(HDC dc) const {
  RECT client;
  GetClientRect(bar_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const std::vector<RSpan> spans = Segments();
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const RColor c = ShareColour(shown_.Shares[i]);
    HBRUSH brush = CreateSolidBrush(RGB(c.R, c.G, c.B));
    const int right = spans[i].Left + spans[i].Width;
    RECT r{spans[i].Left, 0, right, client.bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    // A light line between neighbours, as several categories share a colour.
    if (spans[i].Width > 2) {
      // A segment at 10 with a width of 5 gets its line from 14 to 15. Segments of 1 or 2 go
      // without, or the line would take half their colour or more.
      RECT line{right - 1, 0, right, client.bottom};
      FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
  }
  RECT total = TotalRect();
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const std::wstring text = W(shown_.TotalText);
  DrawTextW(dc, text.c_str(), -1, &total, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

LRESULT CALLBACK TSpaceBar::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  const auto* self = WindowObject<const TSpaceBar>(window, message, l);
  if (self != nullptr && message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    self->Paint(dc);
    EndPaint(window, &paint);
    return 0;
  }
  // Paint fills the whole client area itself, so erasing first would only flicker.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, w, l);
}

}  // namespace zelvar::winui
