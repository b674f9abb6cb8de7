/*
 * Tests ShowCgIn and ShowCg, which load a picture from the dat folder according to its file
 * extension, hand it to a picture control, and centre the control in an area. The fixture starts
 * each test with a hidden 33-by-33 control at (8, 8) and a 208-by-128 area. A refused file
 * therefore shows up as those values left alone. Refusals surface as PictureError messages, which
 * ErrorOf gathers as text.
 */
#include "engine/picture_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine_state.h"
#include "common/errors.h"
#include "engine/plain_controls.h"
#include "media/picture_messages.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

using test::BmpFile;
using test::TempDir;

class LoadPictureTest : public ::testing::Test {
 protected:
  LoadPictureTest() {
    control.width = control.height = 33;
    control.left = control.top = 8;
    control.visible = false;
    area.width = 208;
    area.height = 128;
  }

  std::string ErrorOf(const std::string& name) {
    // Runs the show with the fixture's control and area and gives back the refusal message as a
    // string.
    return test::PictureErrorOf([&] { ShowCgIn(control, area, name); });
  }

  TempDir dir;
  PlainPictureControl control;
  PlainControl area;
};

TEST_F(LoadPictureTest, ExtensionsIgnoreLetterCase) {
  dir.Write("dat/a.Bmp", BmpFile(4, 3, 0xFF0000));
  dir.Write("dat/a.JPG", test::JpegFile(5, 6, false));
  ShowCgIn(control, area, "a.Bmp");
  EXPECT_EQ(control.width, 4);
  ShowCgIn(control, area, "a.JPG");
  EXPECT_EQ(control.width, 5);
  EXPECT_EQ(control.height, 6);
}

TEST_F(LoadPictureTest, AnExtensionOutsideTheTableIsRefusedAsWritten) {
  dir.Write("dat/a.PNG", "\x89PNG");
  dir.Write("dat/noext", "x");
  dir.Write("dat/dir.x/name", "x");
  dir.Write("dat/a.\x95\x5C", "x");
  // The extension is whatever follows the last dot of the file name. A name with none gives ".",
  // and a dot in the folder name counts for nothing. The two bytes after the last dot appear in
  // the message as one character.
  EXPECT_EQ(ErrorOf("a.PNG"), "拡張子 .PNG の画像形式は処理できません");
  EXPECT_EQ(ErrorOf("noext"), "拡張子 . の画像形式は処理できません");
  EXPECT_EQ(ErrorOf("dir.x\\name"), "拡張子 . の画像形式は処理できません");
  EXPECT_EQ(ErrorOf("a.\x95\x5C"), "拡張子 .表 の画像形式は処理できません");
  // A refusal leaves the control hidden, without a picture, and in its place.
  EXPECT_FALSE(control.visible);
  EXPECT_EQ(control.picture, nullptr);
  EXPECT_EQ(control.left, 8);
}

TEST_F(LoadPictureTest, EachBrokenFormatGivesItsMessageAndChangesNothing) {
  const struct {
    std::string name, bytes, message;
  } cases[] = {
      {"a.bmp", "XX" + std::string(60, '\0'), messages::kBadBitmap},
      {"b.bmp", "BM\x10\0\0\0", messages::kStreamReadError},
      {"c.ico", std::string(40, '\x7F'), messages::kBadIcon},
      {"d.wmf", std::string(40, '\x7F'), messages::kBadMetafile},
      {"e.emf", std::string(120, '\x7F'), messages::kBadMetafile},
      {"f.jpg", "not a jpeg at all", "JPEG エラー #"},
  };
  for (const auto& c : cases) {
    dir.Write("dat/" + c.name, c.bytes);
    // Only the start of each message is compared, because the JPEG message continues with an error
    // number.
    EXPECT_EQ(ErrorOf(c.name).substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(control.picture, nullptr);
    EXPECT_EQ(control.width, 33);
  }
}

TEST_F(LoadPictureTest, AnEmptyBitmapReplacesThePictureAndKeepsTheSize) {
  dir.Write("dat/a.bmp", BmpFile(10, 10, 0));
  dir.Write("dat/empty.bmp", "");
  ShowCgIn(control, area, "a.bmp");
  ShowCgIn(control, area, "empty.bmp");
  // A zero-byte .bmp loads as a picture of width 0 and still replaces the old one. The control
  // keeps the previous 10-by-10 size and stays visible.
  ASSERT_NE(control.picture, nullptr);
  EXPECT_EQ(control.picture->Width(), 0);
  EXPECT_EQ(control.width, 10);
  EXPECT_TRUE(control.visible);
}

// The control takes the whole picture's size and is centred; the picture holds only
// the part that the area shows.
TEST_F(LoadPictureTest, CentresTruncatingTowardZeroAndKeepsOnlyTheVisiblePart) {
  const struct {
    int width, height, left, top;
    PixelRect visible;
  } cases[] = {{640, 480, -216, -176, {216, 176, 208, 128}},
               {211, 10, -1, 59, {1, 0, 208, 10}},
               {208, 128, 0, 0, {0, 0, 208, 128}},
               {1, 1, 103, 63, {0, 0, 1, 1}}};
  // Worked through for the first case: left = (208 − 640) / 2 = −216, and the shown part starts
  // 216 pixels in with a 208-by-128 window. For 211 wide, −3 / 2 truncates to −1, not −2, and the
  // visible part starts at 1. Each case runs for both BMP and JPEG.
  for (const auto& c : cases) {
    dir.Write("dat/p.bmp", BmpFile(c.width, c.height, 0x00FF00));
    dir.Write("dat/p.jpg", test::JpegFile(c.width, c.height, false));
    for (const char* name : {"p.bmp", "p.jpg"}) {
      ShowCgIn(control, area, name);
      EXPECT_EQ(control.left, c.left) << name << " " << c.width;
      EXPECT_EQ(control.top, c.top) << name << " " << c.height;
      EXPECT_TRUE(control.visible);
      EXPECT_EQ(control.picture->Width(), c.width);
      const Image& drawn = control.picture->Draw();
      EXPECT_EQ(drawn.left, c.visible.left) << name << " " << c.width;
      EXPECT_EQ(drawn.top, c.visible.top) << name << " " << c.width;
      EXPECT_EQ(drawn.width, c.visible.width) << name << " " << c.width;
      EXPECT_EQ(drawn.height, c.visible.height) << name << " " << c.width;
    }
  }
}

TEST_F(LoadPictureTest, AMissingFirstPictureShowsTheEmptyControlCentred) {
  std::filesystem::create_directories(dir.Path() / "dat" / "folder.bmp");
  for (const char* name : {"missing.bmp", "folder.bmp"}) {
    ShowCgIn(control, area, name);
    EXPECT_EQ(control.picture, nullptr);
    // With no picture, the 33-by-33 control itself is centred. (208 − 33) / 2 = 87.5 truncates to
    // 87, and (128 − 33) / 2 = 47.5 truncates to 47. A folder with the picture's name counts as
    // missing.
    EXPECT_EQ(control.left, 87);
    EXPECT_EQ(control.top, 47);
    EXPECT_TRUE(control.visible);
  }
}

TEST_F(LoadPictureTest, AMissingFileKeepsAndRecentresThePreviousPicture) {
  dir.Write("dat/a.bmp", BmpFile(20, 30, 0));
  ShowCgIn(control, area, "a.bmp");
  const auto before = control.picture;
  control.left = 0;
  ShowCgIn(control, area, "gone.jpg");
  EXPECT_EQ(control.picture, before);
  // The old 20-wide picture stays and is centred again: (208 − 20) / 2 = 94 replaces the 0 set
  // above.
  EXPECT_EQ(control.left, 94);
}

TEST_F(LoadPictureTest, ShowCgWorksOnTheEngineControlsAndAnEmptyNameOnlyHides) {
  dir.Write("dat/a.bmp", BmpFile(20, 30, 0));
  Engine.PictureImage = &control;
  Engine.PictureArea = &area;
  ShowCg("a.bmp");
  EXPECT_TRUE(control.visible);
  EXPECT_EQ(control.left, 94);
  ShowCg("");
  EXPECT_FALSE(control.visible);
  EXPECT_NE(control.picture, nullptr);
  // Engine is shared by every test, so its pointers to these fixture members are cleared before
  // the members are destroyed.
  Engine.PictureImage = nullptr;
  Engine.PictureArea = nullptr;
}

}  // namespace
}  // namespace vor
