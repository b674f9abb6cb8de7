// JPEG pictures through libjpeg: the load parses the header only; the pixels are
// decoded the first time the picture is drawn, once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "media/picture.h"

namespace vor {

class JpegPicture : public Picture {
 public:
  // Takes the whole file. Raises PictureError("JPEG エラー #n") when the header is
  // rejected. `paletteOutput` asks for a 236-colour palette image even for colour files
  // (an 8-bit display); grayscale files always give one. With an `area`, only the part
  // of the picture that the area shows is decoded and kept.
  JpegPicture(std::vector<std::uint8_t> file, bool paletteOutput, std::optional<ShowArea> area = std::nullopt);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const Image& Draw() override;

  // How many times the pixels have been decoded (0 before the first draw, then 1).
  int DecodeCount() const { return decodes_; }

 private:
  std::vector<std::uint8_t> file_;
  bool paletteOutput_;
  int width_ = 0;
  int height_ = 0;
  PixelRect keep_;
  int decodes_ = 0;
  bool decoded_ = false;
  Image image_;
};

// The decoder's message for a file too large to take into memory.
std::string JpegTooLargeMessage();

}  // namespace vor
