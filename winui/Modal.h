// A window modal to its owner: the owner takes no input while it is up (but paints and
// moves), and gets the activation back when the last such window goes.
#pragma once

#include <windows.h>

namespace zelvar::winui {

class TModalScope {
 public:
  explicit TModalScope(HWND owner);
  ~TModalScope();
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;

 private:
  HWND owner_;
};

// A top window of the program's own, of a class registered once with this procedure; its
// GWLP_USERDATA holds the pointer given to CreateWindowEx.
HWND MakeOwnedWindow(const wchar_t* className, WNDPROC proc, HWND owner, const wchar_t* title, DWORD style,
                     DWORD exStyle, void* self);

// A visible child control of parent, placed later by its layout; with font, it draws in it.
HWND MakeChild(HWND parent, const wchar_t* type, DWORD style, int id, HFONT font = nullptr, DWORD exStyle = 0);

}  // namespace zelvar::winui
