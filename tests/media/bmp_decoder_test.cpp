#include "media/bmp_decoder.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "media/picture_messages.h"
#include "tests/support/media_fixtures.h"

namespace vor {
namespace {

using test::AsBytes;

Image Decode(const std::string& file) { return DecodeBmpFile(AsBytes(file)); }

std::string ErrorOf(const std::string& file) {
  return test::PictureErrorOf([&] { Decode(file); });
}

// Largest difference of one colour channel between two pixels.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return worst;
}

int WorstDistance(const Image& a, const Image& b) {
  int worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) worst = std::max(worst, ChannelDistance(a.PixelAt(x, y), b.PixelAt(x, y)));
  return worst;
}

TEST(BmpDecoder, EveryStorageOfTheSamePictureDecodesAlike) {
  const std::string reference = test::CorpusFile("bmp/g_rgb24.bmp");
  if (reference.empty()) GTEST_SKIP() << "corpus absent";
  const Image truth = Decode(reference);
  ASSERT_EQ(truth.width, 127);
  ASSERT_EQ(truth.height, 64);
  const struct {
    const char* file;
    int tolerance;
  } cases[] = {{"bmp/g_rgb32.bmp", 0},   {"bmp/g_rgb16-565.bmp", 8}, {"bmp/g_pal8.bmp", 50},
               {"bmp/g_pal8rle.bmp", 50}, {"bmp/g_pal8topdown.bmp", 50}, {"bmp/g_pal8os2.bmp", 50}};
  for (const auto& c : cases) {
    const Image image = Decode(test::CorpusFile(c.file));
    ASSERT_EQ(image.width, 127) << c.file;
    ASSERT_EQ(image.height, 64) << c.file;
    EXPECT_LE(WorstDistance(image, truth), c.tolerance) << c.file;
  }
  // The 252-colour storages agree exactly with one another, as do the 16-colour ones.
  const Image pal8 = Decode(test::CorpusFile("bmp/g_pal8.bmp"));
  for (const char* file : {"bmp/g_pal8rle.bmp", "bmp/g_pal8topdown.bmp", "bmp/g_pal8os2.bmp"}) {
    EXPECT_EQ(WorstDistance(Decode(test::CorpusFile(file)), pal8), 0) << file;
  }
  EXPECT_EQ(WorstDistance(Decode(test::CorpusFile("bmp/g_pal4.bmp")), Decode(test::CorpusFile("bmp/g_pal4rle.bmp"))), 0);
  EXPECT_EQ(Decode(test::CorpusFile("bmp/q_rgba32.bmp")).width, 127);
  const Image mono = Decode(test::CorpusFile("bmp/g_pal1.bmp"));
  EXPECT_EQ(mono.width, 127);
}

TEST(BmpDecoder, BrokenFilesGiveTheBitmapMessagesOrAPartialPicture) {
  if (test::CorpusFile("bmp/b_reallybig.bmp").empty()) GTEST_SKIP() << "corpus absent";
  EXPECT_EQ(ErrorOf(test::CorpusFile("bmp/b_reallybig.bmp")), messages::kBadBitmap);
  EXPECT_EQ(ErrorOf(test::CorpusFile("bmp/b_rletopdown.bmp")), messages::kBadBitmap);
  EXPECT_EQ(ErrorOf(test::CorpusFile("bmp/q_rgb24png.bmp")), messages::kBadBitmap);
  EXPECT_EQ(Decode(test::CorpusFile("bmp/b_badrle.bmp")).width, 127);
  const Image cut = Decode(test::CorpusFile("bmp/b_shortfile.bmp"));
  EXPECT_EQ(cut.width, 127);
  EXPECT_EQ(cut.pixels.size(), 127u * 64u);
}

TEST(BmpDecoder, HeaderRules) {
  EXPECT_EQ(Decode("").width, 0);
  EXPECT_EQ(ErrorOf("BM12345678"), messages::kStreamReadError);
  EXPECT_EQ(ErrorOf("XY" + std::string(60, '\0')), messages::kBadBitmap);
  std::string truncatedHeader = test::BmpFile(2, 2, 0).substr(0, 30);
  EXPECT_EQ(ErrorOf(truncatedHeader), messages::kBadBitmap);
  // A colour count of 2^31 - 1 in a true-colour header is refused before any table
  // is taken.
  std::string countless = test::BmpFile(4, 4, 0);
  countless.replace(46, 4, "\xFF\xFF\xFF\x7F");
  EXPECT_EQ(ErrorOf(countless), messages::kBadBitmap);
}

// An 8-bit RLE picture 4 × 3, bottom row first: a run, a delta, a literal, end of line
// and end of bitmap; skipped pixels take palette entry 0.
TEST(BmpDecoder, RunLengthEscapes) {
  std::string file = test::BmpFile(4, 3, 0).substr(0, 54);
  file[30] = 1;                    // BI_RLE8
  file[28] = 8;                    // bits per pixel
  file[10] = static_cast<char>(54 + 8);  // bits follow two palette entries
  file[46] = 2;                          // colours used
  file += std::string("\0\0\0\0", 4) + std::string("\0\0\xFF\0", 4);  // 0: black, 1: red
  const char bits[] = {2, 1, 0, 2, 1, 1, 0, 3, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1};
  file.append(bits, sizeof bits);
  const Image image = Decode(file);
  const std::uint32_t red = 0xFFFF0000u, black = 0xFF000000u;
  // Bottom row: red red, then the delta moves right 1 and up 1.
  EXPECT_EQ(image.PixelAt(0, 2), red);
  EXPECT_EQ(image.PixelAt(1, 2), red);
  EXPECT_EQ(image.PixelAt(2, 2), black);
  // Middle row: from x 3 a literal of three (1, 0, 1), of which only the first fits.
  EXPECT_EQ(image.PixelAt(3, 1), red);
  EXPECT_EQ(image.PixelAt(0, 1), black);
  // Top row after end of line: one red pixel, then end of bitmap.
  EXPECT_EQ(image.PixelAt(0, 0), red);
  EXPECT_EQ(image.PixelAt(1, 0), black);
}

// The part of a bitmap that an area shows holds, at its place, the pixels of the whole
// picture, however the bitmap is stored and whatever the sizes.
TEST(BmpDecoder, DecodesOnlyWhatItsAreaShowsAndThoseAsAWholeDecode) {
  using Shape = test::BmpShape;
  struct Case {
    const char* name;
    std::string file;
  };
  std::vector<Case> cases = {
      {"smaller than the area", test::BusyBmpFile(Shape{61, 37})},
      {"wider only, bottom-up", test::BusyBmpFile(Shape{1001, 100})},
      {"taller only, top-down", test::BusyBmpFile(Shape{150, 999, 24, true})},
      {"odd sizes, 1 bit", test::BusyBmpFile(Shape{333, 257, 1})},
      {"odd sizes, 4 bits, top-down", test::BusyBmpFile(Shape{331, 255, 4, true})},
      {"8 bits", test::BusyBmpFile(Shape{409, 211, 8})},
      {"RLE", test::BusyBmpFile(Shape{409, 211, 8, false, true})},
  };
  for (const char* corpus : {"bmp/g_pal4rle.bmp", "bmp/g_rgb16-565.bmp", "bmp/g_rgb32.bmp", "bmp/b_shortfile.bmp"}) {
    if (std::string file = test::CorpusFile(corpus); !file.empty()) cases.push_back({corpus, file});
  }
  const ShowArea areas[] = {{208, 128}, {97, 61}, {1, 1}, {2000, 7}};
  for (const Case& c : cases) {
    const Image whole = Decode(c.file);
    for (const ShowArea& area : areas) {
      MemorySource source(AsBytes(c.file));
      const PicturePart part = DecodeBmpPart(source, area);
      EXPECT_EQ(test::PartMismatch(whole, part.width, part.height, part.image, area), "")
          << c.name << ", area " << area.width << "x" << area.height;
    }
  }
}

}  // namespace
}  // namespace vor
