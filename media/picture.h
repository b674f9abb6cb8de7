// A picture as the window draws it: plain pixels, no toolkit types.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vor {

// A decoded image, rows top first. Either true colour (`pixels`, 0xAARRGGBB) or an
// 8-bit palette image (`palette` of 0xAARRGGBB entries and one index byte a pixel).
struct Image {
  int width = 0;
  int height = 0;
  // Where the first pixel lies in the whole picture: a picture decoded only where its
  // area shows it keeps just that part.
  int left = 0;
  int top = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;

  bool HasPalette() const { return !palette.empty(); }
  // The colour of one pixel, whichever form the image is held in.
  std::uint32_t PixelAt(int x, int y) const;
};

// A rectangle of a picture's pixels.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
};

// The area a picture is shown in, centred. Pixels outside it are never seen, so a
// large picture is decoded only where the area shows it.
struct ShowArea {
  int width = 0;
  int height = 0;
};

// The part of a width × height picture that `area` shows once the picture is centred
// in it (offsets truncated toward zero); the whole picture when there is no area.
PixelRect VisiblePart(int width, int height, const std::optional<ShowArea>& area);

// A picture decoded in part: the pixels kept (placed by image.left/top) and the size
// of the whole picture they belong to.
struct PicturePart {
  Image image;
  int width = 0;
  int height = 0;
};

class Picture {
 public:
  virtual ~Picture() = default;
  // Known as soon as the picture is loaded (for JPEG, from the header alone).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The pixels, decoded the first time this is called and kept: the whole picture, or
  // only the part its area shows (image.left/top place it). A decoder error that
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
      : width_(image.width), height_(image.height), image_(std::move(image)), transparent_(transparent) {}
  explicit DecodedPicture(PicturePart part, bool transparent = false)
      : width_(part.width), height_(part.height), image_(std::move(part.image)), transparent_(transparent) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const Image& Draw() override { return image_; }
  bool Transparent() const override { return transparent_; }

 private:
  int width_;
  int height_;
  Image image_;
  bool transparent_;
};

}  // namespace vor
