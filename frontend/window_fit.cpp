#include "frontend/window_fit.h"

#include <algorithm>

namespace vor::window {

int LargestFittingFactor(Extent content, Extent frame, Extent area) {
  if (content.width <= 0 || content.height <= 0) return 1;
  const int across = (area.width - frame.width) / content.width;
  const int down = (area.height - frame.height) / content.height;
  return std::max(1, std::min(across, down));
}

FullScreenPlacement PlaceFullScreen(Extent content, Extent screen) {
  const int factor = LargestFittingFactor(content, {0, 0}, screen);
  // A screen smaller than the window shows its top-left corner rather than cut both
  // sides.
  return {factor, std::max(0, (screen.width - content.width * factor) / 2),
          std::max(0, (screen.height - content.height * factor) / 2)};
}

}  // namespace vor::window
