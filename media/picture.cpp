#include "media/picture.h"

#include <algorithm>

namespace vor {
namespace {

// The visible span [first, end) of a picture `size` long centred in an area `areaSize`
// long; the picture's offset in the area is truncated toward zero, as the centring is.
std::pair<int, int> VisibleSpan(int size, int areaSize) {
  if (size <= 0) return {0, 0};
  const int offset = (areaSize - size) / 2;
  const int first = std::clamp(-offset, 0, size);
  const int end = std::clamp(areaSize - offset, first, size);
  return {first, end};
}

}  // namespace

PixelRect VisiblePart(int width, int height, const std::optional<ShowArea>& area) {
  if (!area) return {0, 0, std::max(width, 0), std::max(height, 0)};
  const auto [left, right] = VisibleSpan(width, area->width);
  const auto [top, bottom] = VisibleSpan(height, area->height);
  return {left, top, right - left, bottom - top};
}

std::uint32_t Image::PixelAt(int x, int y) const {
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  if (HasPalette()) {
    const std::uint8_t index = i < indices.size() ? indices[i] : 0;
    return index < palette.size() ? palette[index] : 0xFF000000u;
  }
  return i < pixels.size() ? pixels[i] : 0xFF000000u;
}

}  // namespace vor
