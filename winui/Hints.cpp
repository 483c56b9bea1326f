/*
 * Runs one tooltip window for many controls. Create must come first, as Register sends its
 * messages to that window. Set and SetSource register a control once and keep its text or a
 * function for it; when a hint is about to show, the owner passes the notification to OnNotify,
 * which looks the text up through TextOf.
 */
#include "winui/Hints.h"

#include "winui/Dpi.h"

#include <commctrl.h>

namespace zelvar::winui {

void THints::Create(HWND owner, int showMs) {
  tip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Hints come 200 ms after the pointer rests.
  SendMessageW(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(200, 0));
  // The time travels as a signed 16-bit number, so 32767 ms is the longest stay.
  SendMessageW(tip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(showMs > 0 ? showMs : 32767, 0));
  SetScale(DpiOf(owner));
}

THints::~THints() {
  if (tip_ != nullptr) DestroyWindow(tip_);
}

void THints::SetScale(UINT dpi) {
  // About sixty characters a line: the tooltip breaks long texts at blanks itself.
  if (tip_ != nullptr) SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Scaled(420, dpi));
}

void THints::Register(HWND control) {
  // Either map proves the control is registered, so Set and SetSource must call this before they
  // store their entry.
  if (texts_.count(control) != 0 || sources_.count(control) != 0) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The control's handle serves as the tool's id, and the tooltip subclasses the control to see
  // the mouse by itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void THints::Set(HWND control, std::wstring text) {
  Register(control);
  texts_[control] = std::move(text);
}

void THints::SetSource(HWND control, std::function<std::wstring()> source) {
  Register(control);
  sources_[control] = std::move(source);
}

std::wstring THints::TextOf(HWND control) const {
  // A source wins over a fixed text when a control has both.
  if (const auto s = sources_.find(control); s != sources_.end()) return s->second();
  if (const auto t = texts_.find(control); t != texts_.end()) return t->second;
  return {};
}

bool THints::OnNotify(const NMHDR* header) {
  if (header->hwndFrom != tip_ || header->code != TTN_GETDISPINFOW) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(header));
  // Kept in a member because the tooltip reads the pointer after this returns.
  shown_ = TextOf(reinterpret_cast<HWND>(info->hdr.idFrom));
  info->lpszText = shown_.empty() ? nullptr : const_cast<wchar_t*>(shown_.c_str());
  info->hinst = nullptr;
  return true;
}

void THints::Renew() {
  if (tip_ == nullptr) return;
  SendMessageW(tip_, TTM_POP, 0, 0);
  SendMessageW(tip_, TTM_UPDATE, 0, 0);
}

}  // namespace zelvar::winui
