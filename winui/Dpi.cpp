/*
 * Answers questions of scale and frame size, with fallbacks where user32 lacks the per-monitor
 * calls. User32 looks a function up by name and gives null if it is absent; DpiOf and FrameFor
 * each keep the result in a static, so the lookup runs once. CentreOver builds on FrameFor.
 */
#include "winui/Dpi.h"

namespace zelvar::winui {
namespace {

// Looked up by name: older systems (and older Wine) lack the calls of version 2.
template <class F>
F User32(const char* name) {
  static HMODULE user = GetModuleHandleW(L"user32.dll");
  return user == nullptr ? nullptr : reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user, name)));
}

}  // namespace

UINT DpiOf(HWND window) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto get = User32<TGetDpiForWindow>("GetDpiForWindow");
  if (get != nullptr && window != nullptr) {
    if (const UINT dpi = get(window); dpi != 0) return dpi;
  }
  // Reached without the call, without a window or on a result of 0: the screen's own value is
  // used.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

RECT FrameFor(RECT client, DWORD style, DWORD exStyle, bool menu, UINT dpi) {
  using TAdjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = User32<TAdjust>("AdjustWindowRectExForDpi");
  // The fallback knows no dpi and gives the frame at the system's scale.
  if (adjust == nullptr || !adjust(&client, style, menu, exStyle, dpi))
    AdjustWindowRectEx(&client, style, menu, exStyle);
  return client;
}

void CentreOver(HWND window, HWND owner, RECT client, DWORD style, DWORD exStyle, UINT dpi, UINT flags) {
  const RECT frame = FrameFor(client, style, exStyle, false, dpi);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  RECT over{};
  if (owner != nullptr && IsWindowVisible(owner))
    GetWindowRect(owner, &over);
  else
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  // The middle of the area less half the frame: over 0 to 1920, a frame 600 wide starts at (1920 -
  // 600) / 2 = 660.
  SetWindowPos(window, nullptr, (over.left + over.right - w) / 2, (over.top + over.bottom - h) / 2, w, h,
               SWP_NOZORDER | flags);
}

}  // namespace zelvar::winui
