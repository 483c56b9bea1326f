// Pixels at the window's scale: the layout is written for 96 dots per inch and scaled to
// the monitor the window is on (per-monitor awareness, version 2, from the manifest).
#pragma once

#include <windows.h>

namespace zelvar::winui {

// The dots per inch of a window's monitor (96 before it has one).
UINT DpiOf(HWND window);
inline int Scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), 96); }
inline int Unscaled(int physical, UINT dpi) { return MulDiv(physical, 96, static_cast<int>(dpi)); }
// The frame around a client area of this style at this scale.
RECT FrameFor(RECT client, DWORD style, DWORD exStyle, bool menu, UINT dpi);
// Gives window the frame around this client area and centres it over owner (over the work
// area's middle while owner is not up); flags go to SetWindowPos beside SWP_NOZORDER.
void CentreOver(HWND window, HWND owner, RECT client, DWORD style, DWORD exStyle, UINT dpi, UINT flags = 0);

}  // namespace zelvar::winui
