/*
 * Table-driven checks of PlaceKeptWindow, which turns a remembered window rectangle, the list of
 * current screens and a minimum width and height into the rectangle to open with.
 */
#include "frontend/WindowPlacement.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(WindowPlacementTest, TheKeptRectangleIsFittedToTheScreenItOpensOn) {
  const RPlaceRect full{0, 0, 1600, 1000};
  const RPlaceRect right{1600, 0, 1920, 1080};
  struct RCase {
    const char* What;
    RPlaceRect Kept;
    std::vector<RPlaceRect> Screens;
    RPlaceRect Placed;
  };
  // Rectangles are left, top, width, height. Off the bottom right, 1400 becomes 1600 - 445 = 1155
  // and 700 becomes 1000 - 665 = 335.
  const RCase cases[] = {
      {"fits: unchanged", {100, 80, 445, 665}, {full}, {100, 80, 445, 665}},
      {"taller than the screen (a 2x scale)", {10, 10, 1280, 1760}, {full}, {10, 0, 1280, 1000}},
      {"off the bottom right", {1400, 700, 445, 665}, {full}, {1155, 335, 445, 665}},
      {"above and left of the screen", {-300, -50, 445, 665}, {full}, {0, 0, 445, 665}},
      {"on a screen that is gone", {5000, 100, 445, 665}, {full}, {1155, 100, 445, 665}},
      {"mostly on the second screen", {1500, 100, 445, 665}, {full, right}, {1600, 100, 445, 665}},
      {"smaller than the minimum", {100, 100, 200, 200}, {full}, {100, 100, 300, 400}},
  };
  for (const RCase& c : cases) EXPECT_EQ(PlaceKeptWindow(c.Kept, c.Screens, 300, 400), c.Placed) << c.What;
}

TEST(WindowPlacementTest, AMinimumLargerThanTheScreenWinsAndKeepsTheTopLeftOnIt) {
  // The screen's height 500 is below the minimum 554, so the height ends at 554; the top is 0, as
  // 500 - 554 would lie above the screen.
  EXPECT_EQ(PlaceKeptWindow({50, 50, 445, 665}, {{0, 0, 800, 500}}, 300, 554), (RPlaceRect{50, 0, 445, 554}));
}

}  // namespace
}  // namespace zelvar
