// Figures for picture display: decoding a 1024 × 768 colour JPEG on its first draw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "media/jpeg_decoder.h"

namespace {

std::vector<std::uint8_t> MakeJpeg(int width, int height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<JSAMPLE>(x * 255 / width);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(y * 255 / height);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<JSAMPLE>((x * y) & 0xFF);
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// Load (header only) and first draw, as a "#Cg" followed by the next repaint.
void BM_JpegFirstDraw(benchmark::State& state, bool paletteOutput) {
  const std::vector<std::uint8_t> file = MakeJpeg(1024, 768);
  for (auto _ : state) {
    vor::JpegPicture picture(file, paletteOutput);
    benchmark::DoNotOptimize(picture.Draw().width);
  }
  state.counters["file_kB"] = static_cast<double>(file.size()) / 1024;
}

void BM_JpegLoadHeaderOnly(benchmark::State& state) {
  const std::vector<std::uint8_t> file = MakeJpeg(1024, 768);
  for (auto _ : state) {
    vor::JpegPicture picture(file, false);
    benchmark::DoNotOptimize(picture.Width());
  }
}

BENCHMARK_CAPTURE(BM_JpegFirstDraw, true_colour, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JpegFirstDraw, palette_236, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadHeaderOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
