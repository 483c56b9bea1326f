#include "winui/Modal.h"

namespace zelvar::winui {
namespace {

const wchar_t* const kModalCount = L"ZelvarModalWindows";

}  // namespace

// Modal windows may overlap (a download during a scan): the owner is enabled with the last.
TModalScope::TModalScope(HWND owner) : owner_(owner) {
  if (owner_ == nullptr) return;
  const auto count = reinterpret_cast<INT_PTR>(GetPropW(owner_, kModalCount)) + 1;
  SetPropW(owner_, kModalCount, reinterpret_cast<HANDLE>(count));
  if (count == 1) EnableWindow(owner_, FALSE);
}

TModalScope::~TModalScope() {
  if (owner_ == nullptr) return;
  const auto count = reinterpret_cast<INT_PTR>(GetPropW(owner_, kModalCount)) - 1;
  if (count > 0) {
    SetPropW(owner_, kModalCount, reinterpret_cast<HANDLE>(count));
    return;
  }
  RemovePropW(owner_, kModalCount);
  EnableWindow(owner_, TRUE);
  SetActiveWindow(owner_);
}

HWND MakeOwnedWindow(const wchar_t* className, WNDPROC proc, HWND owner, const wchar_t* title, DWORD style,
                     DWORD exStyle, void* self) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), className, &type)) {
    type.cbSize = sizeof type;
    type.lpfnWndProc = proc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = className;
    RegisterClassExW(&type);
  }
  return CreateWindowExW(exStyle, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, nullptr,
                         GetModuleHandleW(nullptr), self);
}

HWND MakeChild(HWND parent, const wchar_t* type, DWORD style, int id, HFONT font, DWORD exStyle) {
  HWND child = CreateWindowExW(exStyle, type, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (font != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace zelvar::winui
