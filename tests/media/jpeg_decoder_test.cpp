#include "media/jpeg_decoder.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "media/picture_files.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

std::vector<std::uint8_t> Vec(const std::string& s) { return {s.begin(), s.end()}; }

std::string ErrorOf(auto&& action) { return test::PictureErrorOf(action); }

TEST(JpegPicture, KnowsItsSizeFromTheHeaderAndDecodesOnceOnFirstDraw) {
  JpegPicture picture(Vec(test::JpegFile(64, 48, false)), false);
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(picture.Height(), 48);
  EXPECT_EQ(picture.DecodeCount(), 0);
  const Image& first = picture.Draw();
  picture.Draw();
  const Image& third = picture.Draw();
  EXPECT_EQ(picture.DecodeCount(), 1);
  EXPECT_EQ(&first, &third);
  ASSERT_FALSE(first.HasPalette());
  ASSERT_EQ(first.pixels.size(), 64u * 48u);
  // The gradient runs from dark red at the left to bright red at the right.
  EXPECT_LT(first.PixelAt(1, 24) >> 16 & 0xFF, 40u);
  EXPECT_GT(first.PixelAt(62, 24) >> 16 & 0xFF, 215u);
}

TEST(JpegPicture, GrayFilesAndEightBitDisplaysGiveA236ColourPalette) {
  const struct {
    bool gray, eightBitDisplay;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    JpegPicture picture(Vec(test::JpegFile(40, 30, c.gray)), c.eightBitDisplay);
    const Image& image = picture.Draw();
    ASSERT_TRUE(image.HasPalette());
    EXPECT_LE(image.palette.size(), 236u);
    EXPECT_EQ(image.indices.size(), 40u * 30u);
    if (c.gray) {
      for (std::uint32_t entry : image.palette) EXPECT_EQ(entry >> 16 & 0xFF, entry & 0xFF);
    }
  }
}

TEST(JpegPicture, EmptyOrHeaderlessFilesAreJpegErrors) {
  for (const std::string file : {"", "\xFF\xD8", "not a picture"})
    EXPECT_EQ(ErrorOf([&] { JpegPicture p(Vec(file), false); }).rfind("JPEG エラー #", 0), 0u) << file.size();
}

// A colour picture loaded for the window takes a palette only on a display of 256
// colours or fewer; the player starts as on a true-colour display.
TEST(JpegPicture, LoadedPicturesFollowTheDisplayDepth) {
  test::TempDir dir;
  dir.Write("dat/c.jpg", test::JpegFile(40, 30, false));
  const struct {
    int bits;
    bool palette;
  } cases[] = {{DisplayBitsPerPixel(), false}, {8, true}, {16, false}, {24, false}};
  for (const auto& c : cases) {
    SetDisplayBitsPerPixel(c.bits);
    EXPECT_EQ(LoadPicture("dat\\c.jpg", std::nullopt)->Draw().HasPalette(), c.palette) << c.bits;
  }
  SetDisplayBitsPerPixel(24);
}

TEST(JpegPicture, CorpusFaults) {
  const std::string twelveBit = test::CorpusFile("jpeg/monkey12.jpg");
  const std::string ycck = test::CorpusFile("jpeg/pil_sample_cmyk.jpg");
  const std::string truncated = test::CorpusFile("jpeg/truncated_jpeg.jpg");
  const std::string junk = test::CorpusFile("jpeg/junk_jpeg_header.jpg");
  if (twelveBit.empty()) GTEST_SKIP() << "corpus absent";

  // Rejected at the header: the load raises.
  EXPECT_EQ(ErrorOf([&] { JpegPicture p(Vec(twelveBit), false); }).rfind("JPEG エラー #", 0), 0u);

  // Rejected only while decoding: the first draw raises, later ones draw nothing quietly.
  JpegPicture cmyk(Vec(ycck), false);
  EXPECT_EQ(cmyk.Width(), 100);
  EXPECT_EQ(ErrorOf([&] { cmyk.Draw(); }).rfind("JPEG エラー #", 0), 0u);
  EXPECT_NO_THROW(cmyk.Draw());
  EXPECT_EQ(cmyk.DecodeCount(), 1);

  // Damaged data only warns: whatever decodes is shown.
  JpegPicture cut(Vec(truncated), false);
  EXPECT_EQ(cut.Draw().width, cut.Width());
  JpegPicture odd(Vec(junk), false);
  EXPECT_EQ(odd.Width(), 1024);
  EXPECT_EQ(odd.Draw().pixels.size(), 1024u * 768u);
}

// Every visible pixel of a picture decoded for its area is the pixel a whole decode
// gives, whatever the picture's size, sampling and coding, and the area's size.
TEST(JpegPicture, DecodesOnlyWhatItsAreaShowsAndThoseAsAWholeDecode) {
  const struct {
    const char* name;
    test::JpegShape shape;
    bool eightBitDisplay;
  } cases[] = {
      {"smaller than the area", {64, 48}, false},
      {"wider only", {1001, 100}, false},
      {"taller only", {150, 999}, false},
      {"odd sizes 4:2:0", {333, 257}, false},
      {"odd sizes 4:4:4", {517, 303, false, false, 1, 1}, false},
      {"4:2:2", {409, 211, false, false, 2, 1}, false},
      {"4:4:0", {409, 211, false, false, 1, 2}, false},
      {"progressive 4:2:0", {641, 481, false, true}, false},
      {"progressive 4:4:4", {351, 229, false, true, 1, 1}, false},
      {"progressive grey", {355, 261, true, true, 1, 1}, false},
      {"grey", {555, 333, true, false, 1, 1}, false},
      {"eight-bit display", {555, 333}, true},
  };
  const ShowArea areas[] = {{208, 128}, {97, 61}, {1, 1}, {2000, 7}};
  for (const auto& c : cases) {
    const std::string file = test::BusyJpegFile(c.shape);
    JpegPicture whole(Vec(file), c.eightBitDisplay);
    const Image& all = whole.Draw();
    ASSERT_EQ(all.width, c.shape.width) << c.name;
    for (const ShowArea& area : areas) {
      JpegPicture part(Vec(file), c.eightBitDisplay, area);
      EXPECT_EQ(test::PartMismatch(all, part.Width(), part.Height(), part.Draw(), area), "")
          << c.name << ", area " << area.width << "x" << area.height;
    }
  }
}

// A progressive file cut short is shown with its missing detail smoothed over from the
// neighbouring blocks, up to two blocks away on each side; when the first visible
// column or row starts a block of subsampled colour, the colour block before it is
// smoothed from two more, and those must be decoded too for the pixels to match.
TEST(JpegPicture, DamagedProgressiveFileShowsItsVisiblePartAsAWholeDecode) {
  const ShowArea area{208, 128};
  const struct {
    const char* name;
    test::JpegShape shape;
  } cases[] = {
      {"4:2:0, seen from column and row 48", {208 + 2 * 48, 128 + 2 * 48, false, true}},
      {"4:2:0, seen from column 64 and row 80", {208 + 2 * 64, 128 + 2 * 80, false, true}},
      {"4:2:2, seen from column 48", {208 + 2 * 48, 128 + 2 * 32, false, true, 2, 1}},
      {"4:4:0, seen from row 48", {208 + 2 * 32, 128 + 2 * 48, false, true, 1, 2}},
  };
  for (const auto& c : cases) {
    const std::string file = test::BusyJpegFile(c.shape);
    for (const double kept : {0.25, 0.4, 0.6, 0.8}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << kept * 100 << " % of the file");
      const std::string damaged = file.substr(0, static_cast<std::size_t>(static_cast<double>(file.size()) * kept));
      JpegPicture whole(Vec(damaged), false);
      JpegPicture part(Vec(damaged), false, area);
      const Image& seen = part.Draw();
      ASSERT_EQ(seen.left % 16 + seen.top % 16, 0);
      EXPECT_EQ(test::DifferenceFromWhole(whole.Draw(), seen), "");
    }
  }
}

}  // namespace
}  // namespace vor
