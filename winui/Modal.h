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

// The object a window of ours belongs to: the pointer given to CreateWindowEx, kept in
// GWLP_USERDATA from WM_NCCREATE on; null for the messages that come before it.
template <class T>
T* WindowObject(HWND window, UINT message, LPARAM l) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams));
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A visible child control of parent, placed later by its layout; with font, it draws in it.
HWND MakeChild(HWND parent, const wchar_t* type, DWORD style, int id, HFONT font = nullptr, DWORD exStyle = 0);

}  // namespace zelvar::winui
