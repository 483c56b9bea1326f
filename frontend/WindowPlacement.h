// Where a window opens: the place and size it was closed with, fitted to the screens there
// are now. Both windows (Qt and native) use it with their own screen areas.
#pragma once

#include <vector>

namespace zelvar {

// A rectangle in logical pixels; the window's own area, without its frame.
struct RPlaceRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const RPlaceRect&, const RPlaceRect&) = default;
};

// The kept rectangle on the screen it overlaps most (the first screen when it overlaps
// none): no larger than that screen's work area unless the minimum asks for more, no
// smaller than the minimum, and moved so that it lies wholly on that screen (its top left
// corner first, where it cannot fit whole).
RPlaceRect PlaceKeptWindow(RPlaceRect kept, const std::vector<RPlaceRect>& workAreas, int minimumWidth,
                           int minimumHeight);

}  // namespace zelvar
