/*
 * Checks the whole-number scaling of 206 by 190 content: LargestFittingFactor for an area less a
 * frame, and PlaceFullScreen for the factor and the centred offsets on a screen.
 */
#include "frontend/window_fit.h"

#include <gtest/gtest.h>

namespace vor::window {
namespace {

TEST(WindowFitTest, TheLargestWholeFactorThatFits) {
  struct Case {
    Extent area;
    Extent frame;
    int factor;
  } cases[] = {
      {{1024, 768}, {0, 0}, 4},     // 824 x 760
      {{1024, 768}, {2, 24}, 3},    // a title bar leaves 744 rows
      {{512, 384}, {0, 0}, 2},      // 1024 x 768 at twice the density
      {{1920, 1080}, {0, 0}, 5},
      {{3840, 2160}, {0, 0}, 11},
      {{640, 480}, {0, 0}, 2},
      {{200, 100}, {0, 0}, 1},      // smaller than the window: still 1
      {{824, 759}, {0, 0}, 3},
  };
  // For 1024x768, factor 4 gives 824x760, which fits, while 5 gives 1030 wide, which does not.
  // With a frame of 24 rows only 744 remain, below 760, so 3. The factor is never less than 1.
  for (const Case& c : cases)
    EXPECT_EQ(LargestFittingFactor({206, 190}, c.frame, c.area), c.factor) << c.area.width << "x" << c.area.height;
}

TEST(WindowFitTest, FullScreenCentresTheContent) {
  struct Case {
    Extent screen;
    FullScreenPlacement place;
  } cases[] = {
      {{1024, 768}, {4, 100, 4}},
      {{1920, 1080}, {5, 445, 65}},
      {{640, 480}, {2, 114, 50}},
      {{100, 100}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // On 1920x1080, factor 5 gives 1030x950, so left = (1920-1030)/2 = 445 and top = (1080-950)/2
    // = 65. On 640x480, factor 2 gives 412x380, so left is 114 and top is 50.
    const FullScreenPlacement got = PlaceFullScreen({206, 190}, c.screen);
    EXPECT_EQ(got.factor, c.place.factor) << c.screen.width;
    EXPECT_EQ(got.left, c.place.left) << c.screen.width;
    EXPECT_EQ(got.top, c.place.top) << c.screen.width;
  }
}

}  // namespace
}  // namespace vor::window
