// Limits that keep a hostile header from making a decoder allocate without bound.
#pragma once

#include <cstdint>
#include <string>

#include "common/errors.h"
#include "media/picture.h"

namespace vor {

constexpr std::int64_t kMaxPictureSide = 16384;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// The fuzzers' pictures stay small, so that each run is quick; the checks are the same.
constexpr std::int64_t kMaxDecodedBytes = std::int64_t{4} << 20;
#else
constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} << 20;
#endif

// Raises PictureError(`error`) unless a width × height picture of 4 bytes a pixel is
// within the limits. Zero sides are allowed (an empty picture).
inline void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& error) {
  if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      width * height * 4 > kMaxDecodedBytes) {
    throw PictureError(error);
  }
}

// A fresh true-colour image, every pixel `fill`; the caller has checked the size.
inline Image MakeImage(int width, int height, std::uint32_t fill) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  return image;
}

}  // namespace vor
