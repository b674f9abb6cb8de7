#include "media/picture_files.h"

#include <gtest/gtest.h>

namespace vor {
namespace {

TEST(PictureExtension, TakesTheTextAfterTheLastDotUnlessAPathSeparatorFollows) {
  const struct {
    std::string path, extension;
  } cases[] = {
      {"dat\\a.JPG", "JPG"},
      {"dat\\a.Bmp", "Bmp"},
      {"dat\\a.b.jpeg", "jpeg"},
      {"dat\\noext", ""},
      {"dat\\dir.x\\name", ""},
      {"c:name", ""},
      {"dat\\a.", ""},
      // 0x95 0x5C is one double-byte character; its trail byte is no separator.
      {"dat\\a.\x95\x5C", "\x95\x5C"},
      {"dat\\\x95\x5C.bmp", "bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureExtension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace vor
