// Small picture files the media tests write themselves, and access to the corpus.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/errors.h"
#include "media/picture.h"

namespace vor::test {

// A bottom-up 24-bit .bmp of one colour (0xRRGGBB).
std::string BmpFile(int width, int height, std::uint32_t colour);
// A .bmp of busy content (a different colour or index at nearly every pixel): 1, 4, 8
// or 24 bits a pixel, stored top-down or bottom-up. `rle` stores 8-bit pictures as
// runs and literals.
struct BmpShape {
  int width = 0;
  int height = 0;
  int bitCount = 24;
  bool topDown = false;
  bool rle = false;
};
std::string BusyBmpFile(const BmpShape& shape);
// A baseline JPEG made with libjpeg: a colour gradient, or grey levels when `gray`.
std::string JpegFile(int width, int height, bool gray);
// A JPEG of busy content (noise over stripes), so that any pixel decoded from the wrong
// neighbours shows. `hSamp`×`vSamp` is the luma sampling; chroma is sampled once.
struct JpegShape {
  int width = 0;
  int height = 0;
  bool gray = false;
  bool progressive = false;
  int hSamp = 2;
  int vSamp = 2;
};
std::string BusyJpegFile(const JpegShape& shape);

// Empty when `part` holds, at its place (left, top), the same pixels as `whole`;
// otherwise the first difference.
std::string DifferenceFromWhole(const Image& whole, const Image& part);

// Empty when a picture decoded for `area` is what it must be: the whole picture's size,
// and at the place and of the size of the part the area shows, the whole decode's
// pixels; otherwise what differs first.
std::string PartMismatch(const Image& whole, int partWidth, int partHeight, const Image& part, const ShowArea& area);

// The message of the picture error `action` raises; empty when it raises none.
template <typename Action>
std::string PictureErrorOf(Action&& action) {
  try {
    action();
  } catch (const PictureError& e) {
    return e.what();
  }
  return "";
}

// A file of the corpus as bytes; empty when the corpus is absent.
std::string CorpusFile(const std::string& relative);

inline std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace vor::test
