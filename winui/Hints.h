// The hints of the window's controls: one tooltip window, each control's text asked for
// when it is about to show, so a language switch needs no re-registering.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace zelvar::winui {

class THints {
 public:
  // showMs: how long a hint stays (0: while the pointer rests).
  void Create(HWND owner, int showMs);
  ~THints();
  HWND Handle() const { return tip_; }

  void Set(HWND control, std::wstring text);
  // A hint that depends on where the pointer is (the tree's nodes).
  void SetSource(HWND control, std::function<std::wstring()> source);
  // The hint as it would show now; empty when none.
  std::wstring TextOf(HWND control) const;
  // The owner's WM_NOTIFY; true when it was a hint's question.
  bool OnNotify(const NMHDR* header);
  // Hides what is shown, so the next rest asks again.
  void Renew();
  void SetScale(UINT dpi);

 private:
  void Register(HWND control);
  HWND tip_ = nullptr;
  std::map<HWND, std::wstring> texts_;
  std::map<HWND, std::function<std::wstring()>> sources_;
  std::wstring shown_;
};

}  // namespace zelvar::winui
