/*
 * Decodes Windows DIB and .bmp data into 32-bit pixels with the top byte always set, optionally
 * only the part a show area keeps. ReadDibInfo runs header, format check, masks and colour table
 * in that order, each reading on from where the last stopped and filling the shared Dib.
 * DecodeBmpPart reads those headers from at most the file's first 4096 bytes, then passes the
 * bits' start to DecodeDibPart. DecodeDibPart walks the run-length stream for RLE4 and RLE8 and
 * reads rows directly otherwise. Both paths write only the kept rectangle, with pixels outside the
 * data left at palette entry 0.
 */
#include "media/bmp_decoder.h"

#include <algorithm>
#include <bit>

#include "media/image_limits.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

// Every produced pixel carries this top byte; a zero colour under it is black.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kMaxTableEntries = 256;

bool ValidBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A 12-byte core header holds an unsigned 16-bit width and a signed 16-bit height; headers of 40
// to 124 bytes hold signed 32-bit ones, and any other size fails. The size is checked on the
// 64-bit values before they are narrowed to int.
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
    // Headers of 52 bytes or more carry the red, green and blue masks inline, and those of 56 or
    // more also carry alpha.
    if (dib.headerSize >= 52) {
      for (int i = 0; i < (dib.headerSize >= 56 ? 4 : 3); ++i) dib.masks[static_cast<std::size_t>(i)] = r.U32();
    }
    // Seeking to the header's end skips the rest of larger headers, so the colour table is read
    // from the right place.
    r.Seek(start + dib.headerSize);
    // Count only; filled by ReadColorTable, which takes at most 256 entries and
    // refuses more, so a header claiming billions costs nothing.
    dib.palette.resize(std::min<std::uint32_t>(used, kMaxTableEntries + 1));
  } else {
    r.Fail();
  }
  // A height of −100, for example, marks top-down rows and becomes 100.
  if (height < 0) {
    dib.topDown = true;
    height = -height;
  }
  CheckPictureSize(width, height, r.Error());
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);
}

// Refuses bit counts other than 1, 4, 8, 16, 24 and 32, compression codes above alpha bitfields,
// and kBiJpeg and kBiPng. Run-length data must be bottom-up with matching depth (RLE8 at 8 bits,
// RLE4 at 4), and bitfields need 16 or 32 bits.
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
  // With a 40-byte header, the masks follow the header as separate 32-bit words.
  if (fields && dib.headerSize == 40) {
    const int count = dib.compression == kBiAlphaBitfields ? 4 : 3;
    for (int i = 0; i < count; ++i) dib.masks[static_cast<std::size_t>(i)] = r.U32();
  }
  if (!fields) {
    // Without bitfields, 16-bit pixels use 5-5-5 masks (red in bits 10–14) and 32-bit pixels use
    // 8-8-8.
    if (dib.bitCount == 16) dib.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (dib.bitCount == 32) dib.masks = {0xFF0000, 0xFF00, 0xFF, 0};
  }
}

void ReadColorTable(ByteReader& r, Dib& dib) {
  // Core table entries are 3 bytes; other headers add a fourth byte that is skipped.
  const bool core = dib.headerSize == 12;
  std::size_t count = dib.palette.size();
  if (dib.bitCount <= 8) {
    const std::size_t full = std::size_t{1} << dib.bitCount;
    // For example, 8 bits with a used count of 0 reads 256 entries, a count of 257 is clamped to
    // 256, and 4 bits with a count of 10 reads 10.
    count = (count == 0 || count > full) ? full : count;
  } else if (count > kMaxTableEntries) {
    r.Fail();
  }
  std::vector<std::uint32_t> table(count);
  for (auto& entry : table) {
    const std::uint32_t b = r.U8(), g = r.U8(), red = r.U8();
    if (!core) r.U8();
    // Entries are stored blue, green, red.
    entry = kOpaque | red << 16 | g << 8 | b;
  }
  // For more than 8 bits, the table is read only to move past it, since pixels come from masks or
  // raw bytes.
  if (dib.bitCount > 8) table.clear();  // an optimisation hint only
  dib.palette = std::move(table);
}

// One channel under `mask`, scaled to 0..255.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  // A zero mask gives channel 0. Worked example: mask 0x03E0 gives shift 5 and max 31; field value
  // 16 becomes (16·255 + 15) / 31 = 132, and 31 becomes 255.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  return static_cast<std::uint32_t>((std::uint64_t{(value & mask) >> shift} * 255 + max / 2) / max);
}

std::uint32_t PaletteColor(const Dib& dib, std::uint32_t index) {
  // An index past the table gives opaque black.
  return index < dib.palette.size() ? dib.palette[index] : kOpaque;
}

std::uint32_t PixelOfRow(const Dib& dib, Bytes row, int x) {
  const auto ux = static_cast<std::size_t>(x);
  switch (dib.bitCount) {
    // The leftmost pixel is the high bit in 1-bit data and the high nibble in 4-bit data. For
    // example, 1-bit x = 10 reads byte 1 shifted right by 5.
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

// In bottom-up data, image row 0 is stored row height − 1.
int StoredRow(const Dib& dib, int imageRow) { return dib.topDown ? imageRow : dib.height - 1 - imageRow; }

// Only the kept rows are read, and of each only the bytes that hold kept columns. A
// stored row that the data do not hold whole stays palette entry 0.
Image DecodeUncompressed(const Dib& dib, ByteSource& source, std::uint64_t start, const PixelRect& keep) {
  Image image = MakeImage(keep.width, keep.height, PaletteColor(dib, 0));
  image.left = keep.left;
  image.top = keep.top;
  // Each stored row is padded to a multiple of 4 bytes, so the stride is measured on the full
  // width, not the kept part.
  const std::uint64_t stride = DibStride(dib.width, dib.bitCount);
  const std::uint64_t available = source.Size() - start;
  const auto bits = static_cast<std::uint64_t>(dib.bitCount);
  // Example: 4-bit with keep.left 5 gives firstByte 2 and firstPixel 4, so column 5 is pixel 1 of
  // the bytes read. With 24 bits, left 5 gives byte 15 and pixel 5.
  const std::uint64_t firstByte = static_cast<std::uint64_t>(keep.left) * bits / 8;
  const std::uint64_t endByte = (static_cast<std::uint64_t>(keep.Right()) * bits + 7) / 8;
  const auto firstPixel = static_cast<int>(firstByte * 8 / bits);  // exact: a byte holds whole pixels
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(endByte - firstByte));
  for (int y = keep.top; y < keep.Bottom(); ++y) {
    const std::uint64_t offset = static_cast<std::uint64_t>(StoredRow(dib, y)) * stride;
    // A row whose whole stride lies past the data is skipped, even if the kept bytes would fit.
    if (offset + stride > available) continue;
    source.Read(start + offset + firstByte, bytes.size(), bytes.data());
    std::uint32_t* out = &image.pixels[static_cast<std::size_t>(y - keep.top) * static_cast<std::size_t>(keep.width)];
    for (int x = 0; x < keep.width; ++x) out[x] = PixelOfRow(dib, bytes, keep.left + x - firstPixel);
  }
  return image;
}

// Run-length data: runs, end of line, end of bitmap, deltas and literal runs. The
// stream is walked from its start, as it must be, but only kept pixels are stored,
// and the walk ends once no kept row is left.
class RleDecoder {
 public:
  RleDecoder(const Dib& dib, ByteSource& source, std::uint64_t start, const PixelRect& keep)
      : dib_(dib), data_(source, start), keep_(keep), four_(dib.compression == kBiRle4) {
    // Zeroed, so pixels the stream never reaches become palette entry 0.
    indices_.assign(static_cast<std::size_t>(keep.width) * static_cast<std::size_t>(keep.height), 0);
  }

  Image Run() {
    // Rows are stored bottom first: the kept rows end at this stored row.
    const int lastStored = dib_.height - keep_.top;
    while (data_.Remaining() >= 2 && y_ < dib_.height && y_ < lastStored) {
      // A nonzero count repeats value. A zero count is an escape: 0 ends the line, 1 ends the
      // bitmap, 2 is a delta, and 3 or more is a literal run of that many pixels.
      const std::uint8_t count = data_.Next(), value = data_.Next();
      if (count > 0) {
        // RLE4 alternates the high and low nibble of the value.
        for (int i = 0; i < count; ++i) Put(four_ ? (i % 2 ? value & 15 : value >> 4) : value);
      } else if (value == 0) {
        x_ = 0;
        ++y_;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        // A delta cut off by the end of data ends the walk.
        if (data_.Remaining() < 2) break;
        x_ += data_.Next();
        y_ += data_.Next();
      } else {
        Literal(value);
      }
    }
    return ToImage();
  }

 private:
  // Literal data is padded to an even byte count. RLE8 with count 3 takes 3 bytes plus 1 pad; RLE4
  // with count 5 takes 3 bytes plus 1 pad. A truncated literal stores only the pixels whose bytes
  // are present.
  void Literal(int count) {
    const std::size_t bytes = four_ ? (static_cast<std::size_t>(count) + 1) / 2 : static_cast<std::size_t>(count);
    std::uint8_t literal[255];
    const auto present = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, data_.Remaining()));
    for (std::size_t i = 0; i < present; ++i) literal[i] = data_.Next();
    for (int i = 0; i < count; ++i) {
      const std::size_t at = four_ ? static_cast<std::size_t>(i) / 2 : static_cast<std::size_t>(i);
      if (at >= present) break;
      Put(four_ ? (i % 2 ? literal[at] & 15 : literal[at] >> 4) : literal[at]);
    }
    data_.Skip(bytes - present + bytes % 2);
  }

  // Converts the bottom-up y_ into an image row and stores the pixel only inside the kept
  // rectangle. x_ still advances for pixels outside, so later positions stay aligned.
  void Put(int index) {
    if (x_ < dib_.width && y_ < dib_.height) {
      const int row = dib_.height - 1 - y_;
      if (x_ >= keep_.left && x_ < keep_.Right() && row >= keep_.top && row < keep_.Bottom()) {
        const std::size_t at = static_cast<std::size_t>(row - keep_.top) * static_cast<std::size_t>(keep_.width) +
                               static_cast<std::size_t>(x_ - keep_.left);
        indices_[at] = static_cast<std::uint8_t>(index);
      }
    }
    ++x_;
  }

  Image ToImage() const {
    Image image = MakeImage(keep_.width, keep_.height, 0);
    image.left = keep_.left;
    image.top = keep_.top;
    // Indices become colours only here, with an out-of-range index giving opaque black.
    for (std::size_t i = 0; i < indices_.size(); ++i) image.pixels[i] = PaletteColor(dib_, indices_[i]);
    return image;
  }

  const Dib& dib_;
  SourceCursor data_;
  PixelRect keep_;
  bool four_;
  // Position in stored order, counted from the bottom row.
  int x_ = 0, y_ = 0;
  std::vector<std::uint8_t> indices_;
};

// The pixels of `keep` from the bits that begin at `start` in `source`.
Image DecodeDibPart(const Dib& dib, ByteSource& source, std::uint64_t start, const PixelRect& keep) {
  if (dib.width == 0 || dib.height == 0) return Image{};
  if (dib.compression == kBiRle8 || dib.compression == kBiRle4) return RleDecoder(dib, source, start, keep).Run();
  return DecodeUncompressed(dib, source, start, keep);
}

// Enough of the file's start to hold every header, mask and colour table a .bmp has.
constexpr std::size_t kBmpHeaderBytes = 4096;

}  // namespace

// Example: width 10 at 24 bits is 240 bits, and (240 + 31) / 32 · 4 = 32 bytes, so 30 bytes of
// pixels get 2 bytes of padding.
std::size_t DibStride(std::int64_t width, int bitCount) {
  return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

// The order matters: masks and the table are read from the bytes that follow the header.
Dib ReadDibInfo(ByteReader& reader) {
  Dib dib;
  ReadHeader(reader, dib);
  CheckFormat(reader, dib);
  ReadMasks(reader, dib);
  ReadColorTable(reader, dib);
  return dib;
}

// Decodes the whole picture from bits held in memory, which start at offset 0.
Image DecodeDibBits(const Dib& dib, Bytes bits) {
  MemorySource source(bits);
  return DecodeDibPart(dib, source, 0, VisiblePart(dib.width, dib.height, std::nullopt));
}

Image DecodeBmpFile(Bytes file) {
  MemorySource source(file);
  return DecodeBmpPart(source, std::nullopt).image;
}

PicturePart DecodeBmpPart(ByteSource& file, const std::optional<ShowArea>& area) {
  // An empty file gives an empty part without error; anything shorter than the 14-byte file header
  // is refused.
  if (file.Size() == 0) return PicturePart{};
  if (file.Size() < 14) throw PictureError(messages::kStreamReadError);
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), kBmpHeaderBytes)));
  file.Read(0, head.size(), head.data());
  if (head[0] != 'B' || head[1] != 'M') throw PictureError(messages::kBadBitmap);
  // Reads past the buffered head fail with the bad-bitmap message.
  ByteReader reader(head, messages::kBadBitmap);
  // Offset 10 holds where the pixel bits start.
  reader.Seek(10);
  const std::uint32_t bitsOffset = reader.U32();
  const Dib dib = ReadDibInfo(reader);
  // The stored offset is used only if it lies between the end of the headers and the file's size;
  // otherwise the bits are taken to start right after the colour table.
  const std::uint64_t start = (bitsOffset >= reader.Position() && bitsOffset <= file.Size()) ? bitsOffset : reader.Position();
  if (dib.width == 0 || dib.height == 0) return PicturePart{};  // an empty picture has no size
  const PixelRect keep = VisiblePart(dib.width, dib.height, area);
  // The part keeps the full width and height alongside the decoded kept rectangle.
  return PicturePart{DecodeDibPart(dib, file, start, keep), dib.width, dib.height};
}

}  // namespace vor
