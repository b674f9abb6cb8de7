/*
 * Checks icon decoding on corpus files: each listed icon must decode to the square size the test
 * names, two of them must keep pixels whose top byte is zero, and broken, unsupported or cut-short
 * files must raise the icon error message. Each test skips when the corpus is absent.
 */
#include "media/icon_decoder.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "media/picture_messages.h"
#include "tests/support/media_fixtures.h"

namespace vor {
namespace {

// Returns the message of the picture error that decoding raises.
std::string ErrorOf(const std::string& file) {
  return test::PictureErrorOf([&] { DecodeIcon(test::AsBytes(file)); });
}

// Counts the pixels whose top byte is zero, which the tests take as transparent.
int TransparentPixels(const Image& image) {
  int count = 0;
  for (std::uint32_t p : image.pixels) count += (p >> 24) == 0;
  return count;
}

TEST(IconDecoder, PicksTheEntryNearest32WithItsTransparency) {
  if (test::CorpusFile("ico/python.ico").empty()) GTEST_SKIP() << "corpus absent";
  const struct {
    const char* file;
    int size;
  } cases[] = {{"ico/python.ico", 32}, {"ico/pillow.ico", 32}, {"ico/hopper.ico", 16},
               {"ico/hopper_mask.ico", 16}, {"ico/hopper_256x256.ico", 256}, {"ico/hopper_unexpected.ico", 16}};
  for (const auto& c : cases) {
    const Image image = DecodeIcon(test::AsBytes(test::CorpusFile(c.file)));
    EXPECT_EQ(image.width, c.size) << c.file;
    EXPECT_EQ(image.height, c.size) << c.file;
  }
  EXPECT_GT(TransparentPixels(DecodeIcon(test::AsBytes(test::CorpusFile("ico/python.ico")))), 0);
  EXPECT_GT(TransparentPixels(DecodeIcon(test::AsBytes(test::CorpusFile("ico/hopper_mask.ico")))), 0);
}

TEST(IconDecoder, BrokenOrUnsupportedIconsAreRefused) {
  if (test::CorpusFile("ico/python.ico").empty()) GTEST_SKIP() << "corpus absent";
  for (const char* file : {"ico/decompression_bomb.ico", "ico/no_cursors.cur", "ico/hopper_draw.ico"}) {
    EXPECT_EQ(ErrorOf(test::CorpusFile(file)), messages::kBadIcon) << file;
  }
  const std::string good = test::CorpusFile("ico/hopper.ico");
  // Prefixes of 3, 21 and 60 bytes, and one that ends 200 bytes early, must each be refused rather
  // than decoded in part.
  for (std::size_t cut : {std::size_t{3}, std::size_t{21}, std::size_t{60}, good.size() - 200}) {
    EXPECT_EQ(ErrorOf(good.substr(0, cut)), messages::kBadIcon) << cut;
  }
}

}  // namespace
}  // namespace vor
