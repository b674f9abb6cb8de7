// A picture as the window draws it: plain pixels, no toolkit types.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vor {

// A decoded image, rows top first. Either true colour (`pixels`, 0xAARRGGBB) or an
// 8-bit palette image (`palette` of 0xAARRGGBB entries and one index byte a pixel).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;

  bool HasPalette() const { return !palette.empty(); }
  // The colour of one pixel, whichever form the image is held in.
  std::uint32_t PixelAt(int x, int y) const;
};

class Picture {
 public:
  virtual ~Picture() = default;
  // Known as soon as the picture is loaded (for JPEG, from the header alone).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The pixels, decoded the first time this is called and kept. A decoder error that
  // only shows while decoding is thrown from the first call; later calls return what
  // was decoded before it (possibly an empty image) and throw nothing.
  virtual const Image& Draw() = 0;
  // Icons and metafiles draw with transparency; bitmaps and JPEG pictures are opaque.
  virtual bool Transparent() const { return false; }
};

// A picture whose pixels are already there (bitmaps, icons, metafiles).
class DecodedPicture : public Picture {
 public:
  explicit DecodedPicture(Image image, bool transparent = false)
      : image_(std::move(image)), transparent_(transparent) {}
  int Width() const override { return image_.width; }
  int Height() const override { return image_.height; }
  const Image& Draw() override { return image_; }
  bool Transparent() const override { return transparent_; }

 private:
  Image image_;
  bool transparent_;
};

}  // namespace vor
