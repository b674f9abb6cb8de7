#include "media/bmp_decoder.h"

#include <algorithm>
#include <bit>

#include "media/image_limits.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kMaxTableEntries = 256;

bool ValidBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

void ReadHeader(ByteReader& r, Dib& dib) {
  const std::size_t start = r.Position();
  dib.headerSize = r.U32();
  std::int64_t width = 0, height = 0;
  if (dib.headerSize == 12) {
    width = r.U16();
    height = r.I16();
    r.U16();  // planes
    dib.bitCount = r.U16();
  } else if (dib.headerSize >= 40 && dib.headerSize <= 124) {
    width = r.I32();
    height = r.I32();
    r.U16();
    dib.bitCount = r.U16();
    dib.compression = r.U32();
    r.Skip(12);  // image size, resolution
    const std::uint32_t used = r.U32();
    r.U32();  // important colours
    if (dib.headerSize >= 52) {
      for (int i = 0; i < (dib.headerSize >= 56 ? 4 : 3); ++i) dib.masks[static_cast<std::size_t>(i)] = r.U32();
    }
    r.Seek(start + dib.headerSize);
    // Count only; filled by ReadColorTable, which takes at most 256 entries and
    // refuses more, so a header claiming billions costs nothing.
    dib.palette.resize(std::min<std::uint32_t>(used, kMaxTableEntries + 1));
  } else {
    r.Fail();
  }
  if (height < 0) {
    dib.topDown = true;
    height = -height;
  }
  CheckPictureSize(width, height, r.Error());
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);
}

void CheckFormat(const ByteReader& r, const Dib& dib) {
  const bool rle = dib.compression == kBiRle8 || dib.compression == kBiRle4;
  const bool fields = dib.compression == kBiBitfields || dib.compression == kBiAlphaBitfields;
  if (!ValidBitCount(dib.bitCount)) r.Fail();
  if (dib.compression > kBiAlphaBitfields || dib.compression == kBiJpeg || dib.compression == kBiPng) r.Fail();
  if (rle && (dib.topDown || dib.bitCount != (dib.compression == kBiRle8 ? 8 : 4))) r.Fail();
  if (fields && dib.bitCount != 16 && dib.bitCount != 32) r.Fail();
}

void ReadMasks(ByteReader& r, Dib& dib) {
  const bool fields = dib.compression == kBiBitfields || dib.compression == kBiAlphaBitfields;
  if (fields && dib.headerSize == 40) {
    const int count = dib.compression == kBiAlphaBitfields ? 4 : 3;
    for (int i = 0; i < count; ++i) dib.masks[static_cast<std::size_t>(i)] = r.U32();
  }
  if (!fields) {
    if (dib.bitCount == 16) dib.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (dib.bitCount == 32) dib.masks = {0xFF0000, 0xFF00, 0xFF, 0};
  }
}

void ReadColorTable(ByteReader& r, Dib& dib) {
  const bool core = dib.headerSize == 12;
  std::size_t count = dib.palette.size();
  if (dib.bitCount <= 8) {
    const std::size_t full = std::size_t{1} << dib.bitCount;
    count = (count == 0 || count > full) ? full : count;
  } else if (count > kMaxTableEntries) {
    r.Fail();
  }
  std::vector<std::uint32_t> table(count);
  for (auto& entry : table) {
    const std::uint32_t b = r.U8(), g = r.U8(), red = r.U8();
    if (!core) r.U8();
    entry = kOpaque | red << 16 | g << 8 | b;
  }
  if (dib.bitCount > 8) table.clear();  // an optimisation hint only
  dib.palette = std::move(table);
}

// One channel under `mask`, scaled to 0..255.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  return static_cast<std::uint32_t>((std::uint64_t{(value & mask) >> shift} * 255 + max / 2) / max);
}

std::uint32_t PaletteColor(const Dib& dib, std::uint32_t index) {
  return index < dib.palette.size() ? dib.palette[index] : kOpaque;
}

std::uint32_t PixelOfRow(const Dib& dib, Bytes row, int x) {
  const auto ux = static_cast<std::size_t>(x);
  switch (dib.bitCount) {
    case 1: return PaletteColor(dib, (row[ux / 8] >> (7 - ux % 8)) & 1);
    case 4: return PaletteColor(dib, (row[ux / 2] >> (ux % 2 ? 0 : 4)) & 15);
    case 8: return PaletteColor(dib, row[ux]);
    case 24: return kOpaque | std::uint32_t{row[ux * 3 + 2]} << 16 | std::uint32_t{row[ux * 3 + 1]} << 8 | row[ux * 3];
    default: break;
  }
  std::uint32_t v = 0;
  if (dib.bitCount == 16) {
    v = row[ux * 2] | std::uint32_t{row[ux * 2 + 1]} << 8;
  } else {
    v = row[ux * 4] | std::uint32_t{row[ux * 4 + 1]} << 8 | std::uint32_t{row[ux * 4 + 2]} << 16 |
        std::uint32_t{row[ux * 4 + 3]} << 24;
  }
  return kOpaque | Channel(v, dib.masks[0]) << 16 | Channel(v, dib.masks[1]) << 8 | Channel(v, dib.masks[2]);
}

int ImageRow(const Dib& dib, int storedRow) { return dib.topDown ? storedRow : dib.height - 1 - storedRow; }

Image DecodeUncompressed(const Dib& dib, Bytes bits) {
  Image image = MakeImage(dib.width, dib.height, PaletteColor(dib, 0));
  const std::size_t stride = DibStride(dib.width, dib.bitCount);
  for (int stored = 0; stored < dib.height; ++stored) {
    const std::size_t offset = static_cast<std::size_t>(stored) * stride;
    if (offset + stride > bits.size()) break;
    const Bytes row = bits.subspan(offset, stride);
    std::uint32_t* out = &image.pixels[static_cast<std::size_t>(ImageRow(dib, stored)) * static_cast<std::size_t>(dib.width)];
    for (int x = 0; x < dib.width; ++x) out[x] = PixelOfRow(dib, row, x);
  }
  return image;
}

// Run-length data: runs, end of line, end of bitmap, deltas and literal runs.
class RleDecoder {
 public:
  RleDecoder(const Dib& dib, Bytes bits) : dib_(dib), bits_(bits), four_(dib.compression == kBiRle4) {
    indices_.assign(static_cast<std::size_t>(dib.width) * static_cast<std::size_t>(dib.height), 0);
  }

  Image Run() {
    while (pos_ + 2 <= bits_.size() && y_ < dib_.height) {
      const std::uint8_t count = bits_[pos_++], value = bits_[pos_++];
      if (count > 0) {
        for (int i = 0; i < count; ++i) Put(four_ ? (i % 2 ? value & 15 : value >> 4) : value);
      } else if (value == 0) {
        x_ = 0;
        ++y_;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        if (pos_ + 2 > bits_.size()) break;
        x_ += bits_[pos_++];
        y_ += bits_[pos_++];
      } else {
        Literal(value);
      }
    }
    return ToImage();
  }

 private:
  void Literal(int count) {
    const std::size_t bytes = four_ ? (static_cast<std::size_t>(count) + 1) / 2 : static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
      const std::size_t at = pos_ + (four_ ? static_cast<std::size_t>(i) / 2 : static_cast<std::size_t>(i));
      if (at >= bits_.size()) break;
      Put(four_ ? (i % 2 ? bits_[at] & 15 : bits_[at] >> 4) : bits_[at]);
    }
    pos_ += bytes + (bytes % 2);
  }

  void Put(int index) {
    if (x_ < dib_.width && y_ < dib_.height) {
      const int row = dib_.height - 1 - y_;
      indices_[static_cast<std::size_t>(row) * static_cast<std::size_t>(dib_.width) + static_cast<std::size_t>(x_)] =
          static_cast<std::uint8_t>(index);
    }
    ++x_;
  }

  Image ToImage() const {
    Image image = MakeImage(dib_.width, dib_.height, 0);
    for (std::size_t i = 0; i < indices_.size(); ++i) image.pixels[i] = PaletteColor(dib_, indices_[i]);
    return image;
  }

  const Dib& dib_;
  Bytes bits_;
  bool four_;
  std::size_t pos_ = 0;
  int x_ = 0, y_ = 0;
  std::vector<std::uint8_t> indices_;
};

}  // namespace

std::size_t DibStride(std::int64_t width, int bitCount) {
  return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

Dib ReadDibInfo(ByteReader& reader) {
  Dib dib;
  ReadHeader(reader, dib);
  CheckFormat(reader, dib);
  ReadMasks(reader, dib);
  ReadColorTable(reader, dib);
  return dib;
}

Image DecodeDibBits(const Dib& dib, Bytes bits) {
  if (dib.width == 0 || dib.height == 0) return Image{};
  if (dib.compression == kBiRle8 || dib.compression == kBiRle4) return RleDecoder(dib, bits).Run();
  return DecodeUncompressed(dib, bits);
}

Image DecodeBmpFile(Bytes file) {
  if (file.empty()) return Image{};
  if (file.size() < 14) throw PictureError(messages::kStreamReadError);
  if (file[0] != 'B' || file[1] != 'M') throw PictureError(messages::kBadBitmap);
  ByteReader reader(file, messages::kBadBitmap);
  reader.Seek(10);
  const std::uint32_t bitsOffset = reader.U32();
  const Dib dib = ReadDibInfo(reader);
  const std::size_t start = (bitsOffset >= reader.Position() && bitsOffset <= file.size()) ? bitsOffset : reader.Position();
  return DecodeDibBits(dib, reader.TailFrom(start));
}

}  // namespace vor
