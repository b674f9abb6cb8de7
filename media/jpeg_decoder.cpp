#include "media/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "common/errors.h"
#include "media/image_limits.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

constexpr int kPaletteColours = 236;
// Beyond the decoded picture itself (limited by CheckPictureSize), what libjpeg may
// take for a picture: a progressive file keeps all its coefficients.
constexpr long kMaxDecoderMemory = 512L << 20;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the frame that called setjmp. No C++ exception crosses libjpeg's C frames,
// and no object with a destructor lives in a frame the jump passes over.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf escape;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(errors->escape, 1);
}

// Warnings (damaged or truncated data) are ignored: whatever decodes is shown.
void IgnoreMessage(j_common_ptr, int) {}

std::string JpegMessage(int code) {
  char text[64];
  std::snprintf(text, sizeof text, messages::kJpegError, code);
  return text;
}

// A decompressor reading the file from memory, destroyed on every way out. The file
// is attached only once the caller has armed the jump back: libjpeg rejects an empty
// one straight away.
class Decompressor {
 public:
  explicit Decompressor(const std::vector<std::uint8_t>& file) : file_(file) {
    info_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = JumpBack;
    errors_.pub.emit_message = IgnoreMessage;
    jpeg_create_decompress(&info_);
    info_.mem->max_memory_to_use = kMaxDecoderMemory;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& Info() { return info_; }
  std::jmp_buf& Escape() { return errors_.escape; }
  // Only after setjmp on Escape().
  void AttachFile() { jpeg_mem_src(&info_, file_.data(), static_cast<unsigned long>(file_.size())); }
  int ErrorCode() const { return errors_.pub.msg_code; }

 private:
  const std::vector<std::uint8_t>& file_;
  ErrorManager errors_{};
  jpeg_decompress_struct info_{};
};

// Returns false, with the decompressor's error code set, when libjpeg gives up.
bool ReadHeader(Decompressor& d) {
  if (setjmp(d.Escape()) != 0) return false;
  d.AttachFile();
  jpeg_read_header(&d.Info(), TRUE);
  return true;
}

void ApplySettings(jpeg_decompress_struct& info, bool paletteOutput) {
  info.scale_num = 1;
  info.scale_denom = 1;
  info.dct_method = JDCT_FLOAT;
  info.do_block_smoothing = TRUE;
  info.buffered_image = FALSE;
  const bool gray = info.jpeg_color_space == JCS_GRAYSCALE;
  info.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  if (gray || paletteOutput) {
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = kPaletteColours;
  }
}

// Sizes `image` for the kept part of the output that jpeg_start_decompress has settled on.
void PrepareImage(const jpeg_decompress_struct& info, const PixelRect& keep, Image& image) {
  const std::size_t count = static_cast<std::size_t>(keep.width) * static_cast<std::size_t>(keep.height);
  if (info.quantize_colors) {
    const bool gray = info.out_color_components == 1;
    image.palette.resize(static_cast<std::size_t>(info.actual_number_of_colors));
    for (int i = 0; i < info.actual_number_of_colors; ++i) {
      const std::uint32_t r = info.colormap[0][i];
      const std::uint32_t g = gray ? r : info.colormap[1][i];
      const std::uint32_t b = gray ? r : info.colormap[2][i];
      image.palette[static_cast<std::size_t>(i)] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    image.indices.assign(count, 0);
  } else {
    image.pixels.assign(count, 0xFF000000u);
  }
  image.width = keep.width;
  image.height = keep.height;
  image.left = keep.left;
  image.top = keep.top;
}

// Stores the kept columns of output row `y`, whose first sample is column `rowLeft`.
void StoreRow(const jpeg_decompress_struct& info, const std::vector<JSAMPLE>& row, JDIMENSION y, JDIMENSION rowLeft,
              const PixelRect& keep, Image& image) {
  const auto top = static_cast<JDIMENSION>(keep.top);
  if (y < top || y >= static_cast<JDIMENSION>(keep.Bottom())) return;
  const std::size_t start = std::size_t{y - top} * static_cast<std::size_t>(keep.width);
  const std::size_t from = static_cast<std::size_t>(keep.left) - rowLeft;
  const auto count = static_cast<std::size_t>(keep.width);
  if (info.quantize_colors) {
    std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(from), count,
                image.indices.begin() + static_cast<std::ptrdiff_t>(start));
    return;
  }
  std::uint32_t* out = image.pixels.data() + start;
  const JSAMPLE* in = row.data() + from * 3;
  for (std::size_t x = 0; x < count; ++x, in += 3) {
    out[x] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
  }
}

// Blocks of margin kept around the visible part when the decoder is narrowed to it.
// Block smoothing reads two blocks on each side and the decoder treats the edges of a
// crop as edges of the picture; fancy upsampling reads one sample further, which for
// a visible column that starts a block of subsampled colour lies in the block before,
// whose smoothing reads two blocks further still. With three blocks of margin every
// visible pixel comes out as a full decode gives it.
constexpr int kMarginBlocks = 3;

// Narrows the decoder to the columns and rows around `keep`: a crop to whole iMCU
// columns, and a skip of the rows above. Returns the first column each row will hold.
// Quantized output is left whole: its dithering carries errors from every pixel
// decoded before, and its colour map comes from the whole picture, so those rows are
// decoded in full and only the kept part stored.
JDIMENSION NarrowToVisible(jpeg_decompress_struct& info, const PixelRect& keep) {
  if (info.quantize_colors || keep.width == 0 || keep.height == 0) return 0;
  const int marginX = kMarginBlocks * DCTSIZE * info.max_h_samp_factor;
  const int marginY = kMarginBlocks * DCTSIZE * info.max_v_samp_factor;
  const auto right = std::min<JDIMENSION>(info.output_width, static_cast<JDIMENSION>(keep.Right() + marginX));
  JDIMENSION left = static_cast<JDIMENSION>(std::max(0, keep.left - marginX));
  JDIMENSION width = right - left;
  jpeg_crop_scanline(&info, &left, &width);
  const int firstRow = std::max(0, keep.top - marginY);
  if (firstRow > 0) jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(firstRow));
  return left;
}

// Decodes the kept part into `image`; rows finished before a fatal error stay there.
// Decoding stops after the last kept row. `row` is the caller's, so that the jump back
// leaves no destructor unrun.
bool DecodeRows(Decompressor& d, bool paletteOutput, const PixelRect& keep, Image& image, std::vector<JSAMPLE>& row) {
  jpeg_decompress_struct& info = d.Info();
  if (setjmp(d.Escape()) != 0) return false;
  d.AttachFile();
  jpeg_read_header(&info, TRUE);
  ApplySettings(info, paletteOutput);
  jpeg_start_decompress(&info);
  const JDIMENSION rowLeft = NarrowToVisible(info, keep);
  row.resize(std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components));
  PrepareImage(info, keep, image);
  const auto end = static_cast<JDIMENSION>(keep.Bottom());
  while (info.output_scanline < end) {
    const JDIMENSION y = info.output_scanline;
    JSAMPROW target = row.data();
    if (jpeg_read_scanlines(&info, &target, 1) != 1) break;
    StoreRow(info, row, y, rowLeft, keep, image);
  }
  if (info.output_scanline == info.output_height) jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

JpegPicture::JpegPicture(std::vector<std::uint8_t> file, bool paletteOutput, std::optional<ShowArea> area)
    : file_(std::move(file)), paletteOutput_(paletteOutput) {
  Decompressor d(file_);
  if (!ReadHeader(d)) throw PictureError(JpegMessage(d.ErrorCode()));
  const auto width = static_cast<std::int64_t>(d.Info().image_width);
  const auto height = static_cast<std::int64_t>(d.Info().image_height);
  CheckPictureSize(width, height, JpegMessage(JERR_IMAGE_TOO_BIG));
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  keep_ = VisiblePart(width_, height_, area);
}

const Image& JpegPicture::Draw() {
  if (decoded_) return image_;
  decoded_ = true;
  ++decodes_;
  std::vector<JSAMPLE> row;
  bool failed = false;
  int code = 0;
  {
    Decompressor d(file_);
    if (!DecodeRows(d, paletteOutput_, keep_, image_, row)) {
      failed = true;
      code = d.ErrorCode();
    }
  }
  file_ = {};  // the pixels are kept; the file is no longer needed
  if (failed) throw PictureError(JpegMessage(code));
  return image_;
}

std::string JpegTooLargeMessage() { return JpegMessage(JERR_OUT_OF_MEMORY); }

}  // namespace vor
