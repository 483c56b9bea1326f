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
  // The tree whose categories it shows; false when it has none to show (the bar hides).
  bool Show(const TScanTree& tree);
  bool HasShares() const { return !shares_.empty(); }
  // The hint for a point of the bar; empty outside the segments and the sizes.
  std::wstring HintAt(POINT point) const;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  void Paint(HDC dc) const;
  RECT TotalRect() const;
  std::vector<RSpaceSegment> Segments() const;

  HWND bar_ = nullptr;
  HFONT font_ = nullptr;
  TScanTree tree_;
  std::vector<RSpaceShare> shares_;
};

}  // namespace zelvar::winui
