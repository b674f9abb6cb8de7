/*
 * Builds test image files in memory and compares decoded pictures. It makes uncompressed 24-bit
 * BMPs of one colour, and BMPs of deterministic noise at 1, 4, 8 or 24 bits or run-length encoded.
 * It makes JPEGs through libjpeg, either gradients or noisy stripes. DifferenceFromWhole and
 * PartMismatch return an empty string when a part decode agrees with the whole one, else a
 * description of the first difference found.
 */
#include "tests/support/media_fixtures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <jpeglib.h>

#include "tests/support/temp_dir.h"

namespace vor::test {
namespace {

// Little-endian, as BMP stores its header fields: low byte first.
void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
// Low half first, so 54 is written as the bytes 36 00 00 00 in hex.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string BmpFile(int width, int height, std::uint32_t colour) {
  // Each row is padded to a multiple of four bytes: width 5 needs 15 bytes, rounded up to (15 + 3)
  // / 4 * 4 = 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t bits = stride * static_cast<std::uint32_t>(height);
  std::string s = "BM";
  // The file size is the 14-byte file header plus the 40-byte info header, then the pixels.
  Put32(s, 54 + bits);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(width));
  // A positive height means the rows are stored bottom-up.
  Put32(s, static_cast<std::uint32_t>(height));
  Put16(s, 1);
  Put16(s, 24);
  // Compression none, with image size, resolutions and colour counts left zero: six fields.
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Written low byte first, the blue, green, red order BMP keeps, for a colour given as
      // 0xRRGGBB.
      s += static_cast<char>(colour & 0xFF);
      s += static_cast<char>(colour >> 8 & 0xFF);
      s += static_cast<char>(colour >> 16 & 0xFF);
    }
    s.append(stride - static_cast<std::uint32_t>(width) * 3, '\0');
  }
  return s;
}

namespace {

std::string BmpHeaders(const BmpShape& shape, std::uint32_t bitsSize) {
  // Paletted depths carry a full table: 8 bits give 256 four-byte entries, which moves the pixels
  // to 54 + 1024 = 1078.
  const std::uint32_t colours = shape.bitCount <= 8 ? 1u << shape.bitCount : 0;
  const std::uint32_t offset = 54 + colours * 4;
  std::string s = "BM";
  Put32(s, offset + bitsSize);
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(shape.width));
  // A negative height marks rows stored top-down.
  Put32(s, static_cast<std::uint32_t>(shape.topDown ? -shape.height : shape.height));
  Put16(s, 1);
  Put16(s, static_cast<std::uint32_t>(shape.bitCount));
  // In BMP, compression 1 is 8-bit run-length encoding.
  Put32(s, shape.rle ? 1 : 0);
  for (int i = 0; i < 5; ++i) Put32(s, 0);
  // Entries come from their index by a fixed formula, so every file of a shape has the same table.
  for (std::uint32_t i = 0; i < colours; ++i) Put32(s, i * 0x010305u + (i % 7) * 0x200000u);
  return s;
}

// Noise a pixel, the same for a row whichever way it is stored.
std::uint32_t Noise(int x, int y) {
  // Multiplies the coordinates by odd constants, then shift-xors to fold high bits into low. The
  // value depends on (x, y) alone, so storage order cannot change it.
  std::uint32_t v = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
  return v ^ (v >> 13);
}

// Each row is a run of encoded pairs (count, value) alternating with absolute runs (0, count,
// bytes, padded to an even length). A row ends with 0 0 and the bitmap with 0 1.
std::string RleRows(const BmpShape& shape) {
  std::string bits;
  for (int stored = 0; stored < shape.height; ++stored) {
    // Stored bottom-up: the first encoded row is y = height - 1.
    const int y = shape.height - 1 - stored;
    int x = 0;
    while (x < shape.width) {
      // An encoded run of 1 to 9 pixels, cut short at the row's end.
      const int run = std::min(shape.width - x, 1 + static_cast<int>(Noise(x, y) % 9));
      bits += static_cast<char>(run);
      bits += static_cast<char>(Noise(x, y) & 0xFF);
      x += run;
      const int literal = std::min(shape.width - x, 3 + static_cast<int>(Noise(y, x) % 5));
      // An absolute run needs at least three pixels, because the second bytes 0, 1 and 2 are the
      // escapes for end of line, end of bitmap and delta. With fewer left, the loop starts another
      // encoded run.
      if (literal < 3) continue;
      bits += '\0';
      bits += static_cast<char>(literal);
      for (int i = 0; i < literal; ++i) bits += static_cast<char>(Noise(x + i, y + 1) & 0xFF);
      // An absolute run must end on a 16-bit boundary, so an odd count takes a pad byte.
      if (literal % 2) bits += '\0';
      x += literal;
    }
    bits += std::string("\0\0", 2);
  }
  return bits + std::string("\0\1", 2);
}

}  // namespace

std::string BusyBmpFile(const BmpShape& shape) {
  if (shape.rle) {
    const std::string bits = RleRows(shape);
    return BmpHeaders(shape, static_cast<std::uint32_t>(bits.size())) + bits;
  }
  // Rows are padded to four bytes: at 1 bit, width 10 takes (10 + 31) / 32 * 4 = 4 bytes.
  const std::size_t stride = (static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.bitCount) + 31) / 32 * 4;
  // Zero-filled, so that the 1-bit and 4-bit cases can OR their bits in.
  std::string bits(stride * static_cast<std::size_t>(shape.height), '\0');
  for (int stored = 0; stored < shape.height; ++stored) {
    // The same y for a stored row in either direction, so top-down and bottom-up files hold the
    // same picture.
    const int y = shape.topDown ? stored : shape.height - 1 - stored;
    char* row = &bits[static_cast<std::size_t>(stored) * stride];
    for (int x = 0; x < shape.width; ++x) {
      const std::uint32_t v = Noise(x, y);
      const auto ux = static_cast<std::size_t>(x);
      switch (shape.bitCount) {
        // The most significant bit is the leftmost pixel: x = 3 sets bit 4 of byte 0.
        case 1: row[ux / 8] = static_cast<char>(row[ux / 8] | (v & 1) << (7 - ux % 8)); break;
        // The high nibble comes first: even x goes in bits 4 to 7, odd x in bits 0 to 3.
        case 4: row[ux / 2] = static_cast<char>(row[ux / 2] | (v & 15) << (ux % 2 ? 0 : 4)); break;
        case 8: row[ux] = static_cast<char>(v); break;
        default:
          // At 24 bits, each pixel takes the noise's low three bytes, low byte first.
          for (std::size_t c = 0; c < 3; ++c) row[ux * 3 + c] = static_cast<char>(v >> (8 * c));
      }
    }
  }
  return BmpHeaders(shape, static_cast<std::uint32_t>(bits.size())) + bits;
}

namespace {

// Compresses rows that `fillRow(y, row)` writes, after `configure` has set the
// encoder's options on top of its defaults.
template <typename Configure, typename FillRow>
std::string CompressJpeg(int width, int height, bool gray, Configure configure, FillRow fillRow) {
  // libjpeg's standard error manager ends the process on a fatal error, so nothing here returns a
  // failure.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the output itself, setting buffer and size; the buffer is released
  // with free below.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = gray ? 1 : 3;
  info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the colour space set above, and configure then overrides quality,
  // sampling or progression.
  jpeg_set_defaults(&info);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(info.input_components));
  while (info.next_scanline < info.image_height) {
    // next_scanline counts the rows written so far, so it is the index of the row to fill.
    fillRow(static_cast<int>(info.next_scanline), row);
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string file(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return file;
}

}  // namespace

std::string JpegFile(int width, int height, bool gray) {
  return CompressJpeg(
      width, height, gray, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 90, TRUE); },
      [&](int y, std::vector<JSAMPLE>& row) {
        for (int x = 0; x < width; ++x) {
          if (gray) {
            // A diagonal ramp from 0 at the top left: for width 100 and height 50, (50, 25) gives
            // 75 * 255 / 150 = 127.
            row[static_cast<std::size_t>(x)] = static_cast<JSAMPLE>((x + y) * 255 / (width + height));
          } else {
            row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(x * 255 / width);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(y * 255 / height);
            row[static_cast<std::size_t>(x) * 3 + 2] = 128;
          }
        }
      });
}

std::string BusyJpegFile(const JpegShape& shape) {
  const std::size_t components = shape.gray ? 1 : 3;
  // One generator runs across all rows, so the samples depend on rows being filled top to bottom,
  // which is the order libjpeg asks for them.
  std::uint32_t noise = 12345;
  return CompressJpeg(
      shape.width, shape.height, shape.gray,
      [&](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 75, TRUE);
        // Sets the first component's sampling; for colour, libjpeg's other components stay at 1,
        // so 2 by 2 gives chroma at quarter resolution.
        info.comp_info[0].h_samp_factor = shape.hSamp;
        info.comp_info[0].v_samp_factor = shape.vSamp;
        if (shape.progressive) jpeg_simple_progression(&info);
      },
      [&](int y, std::vector<JSAMPLE>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          noise = noise * 1103515245u + 12345u;
          const auto x = static_cast<std::uint32_t>(i / components);
          // Stripes of 0, 80 or 160 shift every 7 pixels across, every 5 rows down and per
          // component. The generator's top byte modulo 64 then adds noise of 0 to 63.
          const std::uint32_t stripes =
              ((x / 7 + static_cast<std::uint32_t>(y) / 5 + static_cast<std::uint32_t>(i % components)) % 3) * 80;
          row[i] = static_cast<JSAMPLE>(stripes + (noise >> 24) % 64);
        }
      });
}

std::string DifferenceFromWhole(const Image& whole, const Image& part) {
  // The part must lie inside the whole before any pixel is compared.
  if (part.left < 0 || part.top < 0 || part.left + part.width > whole.width || part.top + part.height > whole.height)
    return "part outside the picture";
  if (part.HasPalette() != whole.HasPalette()) return "palette and true colour mixed";
  // Stops at the first differing pixel in row order and reports it with whole-picture coordinates.
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      const std::uint32_t a = part.PixelAt(x, y), b = whole.PixelAt(part.left + x, part.top + y);
      if (a != b) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d): %08X, whole decode %08X", part.left + x, part.top + y, a, b);
        return text;
      }
    }
  }
  return {};
}

std::string CorpusFile(const std::string& relative) {
  const std::filesystem::path path = TestData(relative);
  // A missing file gives an empty string, the same as an empty file.
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string PartMismatch(const Image& whole, int partWidth, int partHeight, const Image& part, const ShowArea& area) {
  const auto text = [](const char* what, int got, int wanted) {
    return std::string(what) + " " + std::to_string(got) + ", not " + std::to_string(wanted);
  };
  // Checks the reported size first, then the part against the rectangle VisiblePart gives for the
  // area, and only then the pixels. The first failed check is returned.
  if (partWidth != whole.width) return text("width", partWidth, whole.width);
  if (partHeight != whole.height) return text("height", partHeight, whole.height);
  const PixelRect visible = VisiblePart(whole.width, whole.height, area);
  if (part.left != visible.left) return text("left", part.left, visible.left);
  if (part.top != visible.top) return text("top", part.top, visible.top);
  if (part.width != visible.width) return text("part width", part.width, visible.width);
  if (part.height != visible.height) return text("part height", part.height, visible.height);
  return DifferenceFromWhole(whole, part);
}

}  // namespace vor::test
