// Device-independent bitmaps as Windows reads them: .bmp files, and the DIBs packed
// inside icons and metafile records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/byte_reader.h"
#include "media/byte_source.h"
#include "media/picture.h"

namespace vor {

enum DibCompression : std::uint32_t {
  kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5, kBiAlphaBitfields = 6
};

struct Dib {
  std::uint32_t headerSize = 0;
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  std::vector<std::uint32_t> palette;    // 0xFFRRGGBB
};

// Reads a BITMAPINFO (any header from the 12-byte core one to V5, bit masks, colour
// table) at the reader's position and leaves the reader just past it. The picture's
// size is checked against the limits; anything malformed raises the reader's error.
Dib ReadDibInfo(ByteReader& reader);

// Bytes in one stored row of `width` pixels at `bitCount` bits, padded to 4 bytes.
std::size_t DibStride(std::int64_t width, int bitCount);

// The pixels, top row first, alpha 0xFF. Missing bits (a short file) leave the rest
// of the picture as palette entry 0 / black; RLE runs that leave the picture are cut.
Image DecodeDibBits(const Dib& dib, Bytes bits);

// A whole .bmp file: "BM" header, info, bits. An empty file is an empty picture.
Image DecodeBmpFile(Bytes file);

// The part of a .bmp file that `area` shows (all of it without an area), with the same
// pixels there as DecodeBmpFile: only the kept rows of an uncompressed file are read;
// run-length data is walked as far as the last kept row and only kept pixels stored.
PicturePart DecodeBmpPart(ByteSource& file, const std::optional<ShowArea>& area);

}  // namespace vor
