#include "media/picture.h"

namespace vor {

std::uint32_t Image::PixelAt(int x, int y) const {
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  if (HasPalette()) {
    const std::uint8_t index = i < indices.size() ? indices[i] : 0;
    return index < palette.size() ? palette[index] : 0xFF000000u;
  }
  return i < pixels.size() ? pixels[i] : 0xFF000000u;
}

}  // namespace vor
