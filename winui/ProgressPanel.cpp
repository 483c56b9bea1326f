#include "winui/ProgressPanel.h"

#include "winui/Dpi.h"
#include "winui/Fonts.h"
#include "winui/MessagePump.h"
#include "winui/Modal.h"

#include <commctrl.h>

#include <algorithm>

namespace zelvar::winui {
namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr int kStopId = 2;
TProgressPanel* gCurrent = nullptr;

}  // namespace

TProgressPanel* TProgressPanel::Current() { return gCurrent; }

TProgressPanel::TProgressPanel(HWND owner, const std::wstring& name, const std::wstring& text, HFONT font, UINT dpi)
    : owner_(owner), font_(font), dpi_(dpi), shown_(GetTickCount64()), before_(gCurrent) {
  static const bool registered = [] {
    WNDCLASSW panel{};
    panel.lpfnWndProc = Proc;
    panel.hInstance = GetModuleHandleW(nullptr);
    panel.hCursor = LoadCursorW(nullptr, IDC_WAIT);
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = L"ZelvarPanel";
    return RegisterClassW(&panel) != 0;
  }();
  static_cast<void>(registered);
  panel_ = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, L"ZelvarPanel", name.c_str(),
                           WS_POPUP | WS_DLGFRAME, 0, 0, 0, 0, owner, nullptr, GetModuleHandleW(nullptr), this);
  label_ = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                           0, 0, 0, 0, panel_, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_MARQUEE, 0, 0, 0, 0, panel_, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  SendMessageW(bar_, PBM_SETMARQUEE, TRUE, 30);
  gCurrent = this;
  Arrange();
  modal_ = std::make_unique<TModalScope>(owner_);
  ShowWindow(panel_, SW_SHOW);
  UpdateWindow(panel_);
  PumpFor(0);
}

TProgressPanel::~TProgressPanel() {
  if (panel_ != nullptr) {
    KillTimer(panel_, kPollTimer);
    SetWindowLongPtrW(panel_, GWLP_USERDATA, 0);
    // The window takes the activation back before the panel goes, so it keeps the focus.
    modal_.reset();
    DestroyWindow(panel_);
  }
  if (gCurrent == this) gCurrent = before_;
}

void TProgressPanel::Arrange() {
  const int pad = Scaled(10, dpi_);
  const SIZE line = TextSize(font_, L"M");
  const int textWidth = line.cx * 20;
  int stopWidth = 0;
  if (stopButton_ != nullptr) {
    wchar_t caption[128] = {};
    GetWindowTextW(stopButton_, caption, 128);
    const SIZE stopping = TextSize(font_, stopping_.c_str());
    stopWidth = std::max(CaptionSize(font_, caption).cx, stopping.cx) + Scaled(24, dpi_);
  }
  const int barHeight = line.cy / 2 + Scaled(2, dpi_);
  const int innerHeight = std::max(line.cy + Scaled(4, dpi_) + barHeight, stopButton_ ? line.cy + Scaled(10, dpi_) : 0);
  const int width = pad + textWidth + (stopWidth > 0 ? pad + stopWidth : 0) + pad;
  const int height = pad + innerHeight + pad;
  MoveWindow(label_, pad, pad, textWidth, line.cy + Scaled(2, dpi_), FALSE);
  MoveWindow(bar_, pad, pad + line.cy + Scaled(4, dpi_), textWidth, barHeight, FALSE);
  if (stopButton_ != nullptr)
    MoveWindow(stopButton_, pad + textWidth + pad, pad + (innerHeight - line.cy - Scaled(10, dpi_)) / 2, stopWidth,
               line.cy + Scaled(10, dpi_), FALSE);
  // Centred over the window (the screen's middle while it is not up).
  CentreOver(panel_, owner_, RECT{0, 0, width, height}, WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, dpi_,
             SWP_NOACTIVATE);
  InvalidateRect(panel_, nullptr, TRUE);
}

std::wstring TProgressPanel::Text() const {
  wchar_t text[512] = {};
  GetWindowTextW(label_, text, 512);
  return text;
}

void TProgressPanel::SetText(const std::wstring& text) {
  if (Text() != text) SetWindowTextW(label_, text.c_str());
}

void TProgressPanel::SetPercent(int percent) {
  const LONG_PTR style = GetWindowLongPtrW(bar_, GWL_STYLE);
  if (percent < 0) {
    if ((style & PBS_MARQUEE) == 0) {
      SetWindowLongPtrW(bar_, GWL_STYLE, style | PBS_MARQUEE);
      SendMessageW(bar_, PBM_SETMARQUEE, TRUE, 30);
    }
    return;
  }
  if ((style & PBS_MARQUEE) != 0) {
    SendMessageW(bar_, PBM_SETMARQUEE, FALSE, 0);
    SetWindowLongPtrW(bar_, GWL_STYLE, style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
  }
  SendMessageW(bar_, PBM_SETPOS, percent > 100 ? 100 : percent, 0);
}

void TProgressPanel::OfferStop(std::function<void()> stop, const std::wstring& caption, const std::wstring& stopping) {
  stop_ = std::move(stop);
  stopping_ = stopping;
  stopButton_ = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                                0, 0, 0, panel_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStopId)),
                                GetModuleHandleW(nullptr), nullptr);
  SendMessageW(stopButton_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  Arrange();
  SetFocus(stopButton_);
  PumpFor(0);
}

void TProgressPanel::Stop() {
  if (!stop_ || stopped_) return;
  stopped_ = true;
  stop_();
  SetWindowTextW(stopButton_, stopping_.c_str());
  EnableWindow(stopButton_, FALSE);
}

void TProgressPanel::Poll(std::function<void()> poll) {
  poll_ = std::move(poll);
  SetTimer(panel_, kPollTimer, 100, nullptr);
}

void TProgressPanel::CloseAfterShowing(int ms) {
  const ULONGLONG seen = GetTickCount64() - shown_;
  if (ms > 0 && seen < static_cast<ULONGLONG>(ms)) PumpFor(ms - static_cast<int>(seen));
}

LRESULT CALLBACK TProgressPanel::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = WindowObject<TProgressPanel>(window, message, l);
  if (self != nullptr) {
    switch (message) {
      case WM_COMMAND:
        // The button, or Esc.
        if (LOWORD(w) == kStopId || LOWORD(w) == IDCANCEL) self->Stop();
        return 0;
      case WM_TIMER:
        if (w == kPollTimer && self->poll_) self->poll_();
        return 0;
      case WM_CLOSE: self->Stop(); return 0;
      default: break;
    }
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace zelvar::winui
