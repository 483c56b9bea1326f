// The space bar under the tree, drawn by the window itself: a segment per category in the
// tree's colours (the checked ones strong), the selected and total sizes at its end, a
// hint per segment.
#pragma once

#include "frontend/SpaceBarLayout.h"

#include <windows.h>

#include <string>

namespace zelvar::winui {

class THints;

class TSpaceBar {
 public:
  void Create(HWND parent, int id, THints& hints);
  HWND Handle() const { return bar_; }
  void SetFont(HFONT font) { font_ = font; }
  // The bar of the frontend's state; false when it has no shares to show (it hides then).
  bool Show(const RSpaceBar& bar);
  bool HasShares() const { return !shown_.Shares.empty(); }
  const RSpaceBar& Shown() const { return shown_; }
  // The hint for a point of the bar; empty outside the segments and the sizes.
  std::wstring HintAt(POINT point) const;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  void Paint(HDC dc) const;
  RECT TotalRect() const;
  std::vector<RSpan> Segments() const;

  HWND bar_ = nullptr;
  HFONT font_ = nullptr;
  RSpaceBar shown_;
};

}  // namespace zelvar::winui
