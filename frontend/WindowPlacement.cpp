/*
 * Picks the work area that shares the most surface with the kept rectangle, then fits the two axes
 * to it independently, size before position.
 */
#include "frontend/WindowPlacement.h"

#include <algorithm>

namespace zelvar {

namespace {

long long Overlap(const RPlaceRect& a, const RPlaceRect& b) {
  const long long w = std::min(a.Left + a.Width, b.Left + b.Width) - std::max(a.Left, b.Left);
  const long long h = std::min(a.Top + a.Height, b.Top + b.Height) - std::max(a.Top, b.Top);
  // Two negative spans would multiply to a positive area, so both are tested.
  return w > 0 && h > 0 ? w * h : 0;
}

// One side: the length clamped to the room, then the start moved into it.
void Fit(int& start, int& length, int roomStart, int room, int minimum) {
  length = std::max(std::min(length, room), minimum);
  // With roomStart 0, room 1000 and minimum 1200, length is 1200 and the start ends at 0, not
  // -200.
  start = std::max(std::min(start, roomStart + room - length), roomStart);
}

}  // namespace

RPlaceRect PlaceKeptWindow(RPlaceRect kept, const std::vector<RPlaceRect>& workAreas, int minimumWidth,
                           int minimumHeight) {
  if (workAreas.empty()) return kept;
  const RPlaceRect* screen = &workAreas.front();
  // With the strict comparison below, a tie keeps the earlier area.
  long long best = 0;
  for (const RPlaceRect& area : workAreas)
    if (const long long o = Overlap(kept, area); o > best) {
      best = o;
      screen = &area;
    }
  Fit(kept.Left, kept.Width, screen->Left, screen->Width, minimumWidth);
  Fit(kept.Top, kept.Height, screen->Top, screen->Height, minimumHeight);
  return kept;
}

}  // namespace zelvar
