// Figures for picture display: decoding a 1024 × 768 colour JPEG on its first draw;
// and a 6,000 × 4,000 JPEG and bitmap shown in the 208 × 128 picture area, decoded
// only where the area shows them, beside a whole decode of the same files: the time of
// the load and first draw, and the peak memory of a process that shows the picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include <jpeglib.h>

#include "media/jpeg_decoder.h"
#include "media/picture_files.h"
#include "platform/peak_memory.h"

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

constexpr int kBigWidth = 6000, kBigHeight = 4000;
const vor::ShowArea kPictureArea{208, 128};

// A 24-bit bottom-up bitmap with the same pattern, written row by row.
void WriteBmp(const std::filesystem::path& path, int width, int height) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t bits = stride * static_cast<std::uint32_t>(height);
  std::string header = "BM";
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) header += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  put(54 + bits, 4), put(0, 4), put(54, 4), put(40, 4), put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4), put(1, 2), put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  std::ofstream out(path, std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  std::vector<char> row(stride, 0);
  for (int stored = 0; stored < height; ++stored) {
    const int y = height - 1 - stored;
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<char>((x * y) & 0xFF);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(y * 255 / height);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(x * 255 / width);
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}

// A story folder with dat/big.jpg, dat/big.bmp (6,000 × 4,000) and dat/small.jpg
// (640 × 480), made once and removed at exit; the bench works inside it.
class StoryFolder {
 public:
  static StoryFolder& Get() {
    static StoryFolder folder;
    return folder;
  }
  ~StoryFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  std::uintmax_t JpegBytes() const { return std::filesystem::file_size(root_ / "dat" / "big.jpg"); }

 private:
  StoryFolder() {
    root_ = std::filesystem::temp_directory_path() / ("vor-picture-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_ / "dat");
    for (const auto& [name, width, height] : {std::tuple{"big.jpg", kBigWidth, kBigHeight}, {"small.jpg", 640, 480}}) {
      const std::vector<std::uint8_t> jpeg = MakeJpeg(width, height);
      std::ofstream(root_ / "dat" / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    WriteBmp(root_ / "dat" / "big.bmp", kBigWidth, kBigHeight);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  std::filesystem::path root_, previous_;
};

// What the player does for "#Cg name" and the next repaint.
void ShowPicture(const char* path, const std::optional<vor::ShowArea>& area) {
  const std::shared_ptr<vor::Picture> picture = vor::LoadPicture(path, area);
  benchmark::DoNotOptimize(picture->Draw().width);
}

// Load and first draw of a 6,000 × 4,000 picture, as the player shows it (only the
// part its area shows) or decoded whole. The peak memory of a process doing it once is
// given beside that of one showing a 640 × 480 JPEG.
void BM_BigPictureFirstDraw(benchmark::State& state, const char* path, bool wholePicture) {
  StoryFolder& folder = StoryFolder::Get();
  const std::optional<vor::ShowArea> area = wholePicture ? std::nullopt : std::optional(kPictureArea);
  for (auto _ : state) ShowPicture(path, area);
  const double small = static_cast<double>(
      vor::platform::PeakMemoryOfChildKiB([] { ShowPicture("dat\\small.jpg", kPictureArea); }));
  const double peak = static_cast<double>(vor::platform::PeakMemoryOfChildKiB([&] { ShowPicture(path, area); }));
  state.counters["peak_MB"] = peak / 1024;
  state.counters["above_small_MB"] = (peak - small) / 1024;
  state.counters["jpeg_file_MB"] = static_cast<double>(folder.JpegBytes()) / (1024 * 1024);
}

BENCHMARK_CAPTURE(BM_BigPictureFirstDraw, jpeg_shown_part, "dat\\big.jpg", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BigPictureFirstDraw, jpeg_whole, "dat\\big.jpg", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BigPictureFirstDraw, bmp_shown_part, "dat\\big.bmp", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BigPictureFirstDraw, bmp_whole, "dat\\big.bmp", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JpegFirstDraw, true_colour, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JpegFirstDraw, palette_236, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadHeaderOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
