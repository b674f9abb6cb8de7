// How large the window may be drawn on a given screen: always by a whole factor, so
// that every pixel of a picture becomes a square block of pixels.
#pragma once

namespace vor::window {

struct Extent {
  int width;
  int height;
};

// The largest whole factor at which `content`, with `frame` around it (the title bar
// and borders the desktop adds), fits inside `area`; 1 when even 1 does not fit.
int LargestFittingFactor(Extent content, Extent frame, Extent area);

// Full screen: the content at the largest factor that fits the screen, centred.
struct FullScreenPlacement {
  int factor;
  int left;
  int top;
};
FullScreenPlacement PlaceFullScreen(Extent content, Extent screen);

}  // namespace vor::window
