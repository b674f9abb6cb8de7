/*
 * Builds placeable Windows metafiles word by word and checks the metafile renderers and their
 * canvas. The checks cover the output size taken from the header, the transparent background, the
 * refusal of broken, oversized or over-budget input, and survival of far-off, infinite and NaN
 * coordinates. They also cover the corpus drawings and require that a part rendered for a show
 * area match the whole rendering. LinesWmf builds on RectangleWmf's records.
 */
#include "media/metafile_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "media/metafile_canvas.h"

#include "common/errors.h"
#include "media/picture_messages.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

using test::AsBytes;

// Writes the low 8 bits of v and then the next 8, so a negative value such as -40 is stored as the
// two's-complement word 0xFFD8.
void Put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// The size counts 16-bit words: two for the size itself, whose high word is 0, one for the
// function, then the parameters, so a record with four parameters has size 7.
void Record(std::string& s, int function, std::initializer_list<int> words) {
  const int size = 3 + static_cast<int>(words.size());
  Put16(s, size);
  Put16(s, 0);
  Put16(s, function);
  for (int w : words) Put16(s, w);
}

// A placeable metafile 100 × 50 units at 96 units an inch: a red rectangle with a
// null pen over its left half.
std::string RectangleWmf(int width = 100, int height = 50, int unitsPerInch = 96) {
  std::string s;
  // The two key words come first, then a zero handle, the box from (0, 0) to (width, height), the
  // units per inch and two reserved zeros. The word after them is their XOR, so a change to any of
  // them breaks the checksum.
  const int header[] = {0xCDD7, 0x9AC6, 0, 0, 0, width, height, unitsPerInch, 0, 0};
  int checksum = 0;
  for (int w : header) {
    Put16(s, w);
    checksum ^= w;
  }
  Put16(s, checksum);
  // The nine-word metafile header follows the placeable one, with its fields after the version
  // left zero.
  for (int w : {1, 9, 0x0300, 0, 0, 0, 0, 0, 0}) Put16(s, w);
  Record(s, 0x020C, {height, width});              // SetWindowExt
  Record(s, 0x02FC, {0, 0x00FF, 0x0000, 0});       // CreateBrushIndirect red
  Record(s, 0x02FA, {5, 0, 0, 0, 0});              // CreatePenIndirect null
  Record(s, 0x012D, {0});
  Record(s, 0x012D, {1});
  Record(s, 0x041B, {height, width / 2, 0, 0});    // Rectangle(0, 0, w/2, h)
  // This end record is three words, six bytes, which is what LinesWmf cuts off before appending.
  Record(s, 0x0000, {});
  return s;
}

// A placeable metafile `width` × `height` at 96 units an inch: a red ellipse, a thick
// blue line and thin black diagonals, some of which reach past the picture.
std::string LinesWmf(int width, int height) {
  std::string s = RectangleWmf(width, height, 96);
  s.resize(s.size() - 6);  // drop the end record
  Record(s, 0x0418, {height - 3, width - 5, 2, 7});           // Ellipse
  Record(s, 0x02FA, {0, 9, 0, 0x0000, 0x00FF});               // CreatePenIndirect blue, 9 wide
  Record(s, 0x012D, {2});
  // Points are given y first, so this line starts 40 units left of the picture at a third of its
  // height and ends 50 units past its right edge.
  Record(s, 0x0214, {height / 3, -40});                       // MoveTo
  Record(s, 0x0213, {height - 11, width + 50});               // LineTo
  Record(s, 0x02FA, {0, 0, 0, 0, 0});                         // CreatePenIndirect black, thin
  Record(s, 0x012D, {3});
  Record(s, 0x0214, {-17, -23});
  Record(s, 0x0213, {height + 31, width + 13});
  Record(s, 0x0214, {height - 1, 3});
  Record(s, 0x0213, {0, width / 2 + 1});
  Record(s, 0x0000, {});
  return s;
}

// Yields the picture error's message, or an empty string when the call raises none.
std::string ErrorOf(auto&& render) { return test::PictureErrorOf(render); }

TEST(Metafile, PlaysAPlaceableWmfAtItsSizeOnATransparentCanvas) {
  const Image image = RenderWindowsMetafile(AsBytes(RectangleWmf()));
  ASSERT_EQ(image.width, 100);
  ASSERT_EQ(image.height, 50);
  // Pixels read as 0xAARRGGBB: x 10 lies in the red left half and is opaque, while x 90 lies
  // outside it and keeps a zero top byte.
  EXPECT_EQ(image.PixelAt(10, 25), 0xFFFF0000u);
  EXPECT_EQ(image.PixelAt(90, 25) >> 24, 0u);
  // 1200 units an inch shows at a tenth of the units' count in pixels at 96 dpi.
  EXPECT_EQ(RenderWindowsMetafile(AsBytes(RectangleWmf(1000, 500, 960))).width, 100);
}

TEST(Metafile, HostileOrBrokenMetafilesAreRefused) {
  std::string wrongChecksum = RectangleWmf();
  // Byte 20 is the low byte of the checksum, the eleventh word, so flipping its lowest bit makes
  // the XOR disagree.
  wrongChecksum[20] ^= 1;
  std::string truncated = RectangleWmf();
  // Cutting ten bytes removes the six-byte end record and the last two parameters of the
  // rectangle.
  truncated.resize(truncated.size() - 10);
  // At 96 units an inch this asks for a canvas of 30000 pixels a side, which must be refused.
  EXPECT_EQ(ErrorOf([&] { RenderWindowsMetafile(AsBytes(RectangleWmf(30000, 30000, 96))); }), messages::kBadMetafile);
  EXPECT_EQ(ErrorOf([&] { RenderWindowsMetafile(AsBytes(wrongChecksum)); }), messages::kBadMetafile);
  EXPECT_EQ(ErrorOf([&] { RenderWindowsMetafile(AsBytes(truncated)); }), messages::kBadMetafile);
  EXPECT_EQ(ErrorOf([&] { RenderEnhancedMetafile(AsBytes(std::string(200, '\0'))); }), messages::kBadMetafile);
}

TEST(Metafile, FarOffCoordinatesAreClippedAndAnEmptyCanvasTakesNothing) {
  const double far = 1e300, inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const Polygon shapes[] = {
      {{-far, -far}, {far, 0}, {0, far}},
      {{-far, 5}, {far, 6}, {far, 7}},
      {{inf, 0}, {0, 8}, {nan, 9}},
      {{2e9, -2e9}, {-2e9, 2e9}, {2e9, 2e9}},
  };
  // Each canvas must survive every shape and still give width times height pixels: 256 for 16 by
  // 16, and none when either side is 0.
  for (const auto& [width, height] : {std::pair{16, 16}, std::pair{0, 16}, std::pair{16, 0}}) {
    Canvas canvas(width, height);
    canvas.SetClip({-far, nan, inf, far});
    for (const Polygon& shape : shapes) {
      canvas.FillPolygons({shape}, 0xFF0000FFu, true);
      canvas.StrokePolyline(shape, 0xFF00FF00u, 3e9, true);
      canvas.StrokePolyline(shape, 0xFF00FF00u, 1, true);
    }
    Image dot;
    dot.width = dot.height = 1;
    dot.pixels = {0xFFFFFFFFu};
    canvas.DrawImage(dot, {-far, -far, far, far}, {-far, far, far, -far});
    EXPECT_EQ(canvas.TakeImage().pixels.size(), static_cast<std::size_t>(width * height));
  }
}

// Every fill costs its rows times its edges up front, so that a drawing past the
// playback's budget is refused before the work is done.
TEST(Metafile, WorkPastTheBudgetIsRefused) {
  // The zigzag has 200,000 edges, each crossing all 16,384 rows, so the fill would cost 16,384 ×
  // 200,000 = 3,276,800,000 up front.
  Canvas tall(1, 16384);
  Polygon zigzag;
  for (int i = 0; i <= 200000; ++i) zigzag.push_back({0.5, i % 2 ? 16384.0 : 0.0});
  EXPECT_EQ(ErrorOf([&] { tall.FillPolygons({zigzag}, 0xFF000000u, false); }), messages::kBadMetafile);
}

// The corpus drawings: a red disc outlined in black, as the reference renderings show.
TEST(Metafile, CorpusDrawingsShowTheRedDisc) {
  const std::string wmf = test::CorpusFile("wmf/drawing.wmf");
  const std::string emf = test::CorpusFile("emf/drawing.emf");
  if (wmf.empty()) GTEST_SKIP() << "corpus absent";
  for (const Image& image : {RenderWindowsMetafile(AsBytes(wmf)), RenderEnhancedMetafile(AsBytes(emf))}) {
    EXPECT_EQ(image.width, 110);
    int red = 0, black = 0;
    for (std::uint32_t p : image.pixels) {
      red += p == 0xFFFF0000u;
      black += p == 0xFF000000u;
    }
    // Red must cover more than a quarter of the canvas and black must take more than 50 pixels,
    // while the corner stays transparent.
    EXPECT_GT(red, image.width * image.height / 4);
    EXPECT_GT(black, 50);
    EXPECT_EQ(image.PixelAt(0, 0) >> 24, 0u);
  }
  const Image emfImage = RenderEnhancedMetafile(AsBytes(emf));
  EXPECT_EQ(emfImage.PixelAt(55, 55), 0xFFFF0000u);
}

TEST(Metafile, EveryCorpusFilePlaysOrIsRefusedCleanly) {
  const std::filesystem::path root = test::TestData("emf");
  if (root.empty()) GTEST_SKIP() << "corpus absent";
  int played = 0, refused = 0;
  // Walks every .emf and .wmf under the parent of the emf folder. A file whose path contains
  // "corrupt" may be refused, any other must play, and any refusal must carry the metafile
  // message.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.parent_path())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".emf" && ext != ".wmf") continue;
    const std::string bytes = test::CorpusFile(std::filesystem::relative(entry.path(), root.parent_path()).string());
    const bool broken = entry.path().string().find("corrupt") != std::string::npos;
    const std::string error = ErrorOf([&] {
      ext == ".emf" ? RenderEnhancedMetafile(AsBytes(bytes)) : RenderWindowsMetafile(AsBytes(bytes));
    });
    if (!broken) {
      EXPECT_EQ(error, "") << entry.path();
    }
    if (!error.empty()) {
      EXPECT_EQ(error, messages::kBadMetafile);
    }
    (error.empty() ? played : refused)++;
  }
  EXPECT_GT(played, 8);
}

// A metafile played for an area holds, at its place, the pixels of the whole drawing.
TEST(Metafile, PlaysOnlyWhatItsAreaShowsAndThoseAsOnAWholeCanvas) {
  struct Case {
    std::string name;
    std::string file;
    bool enhanced;
  };
  // The built cases cover a drawing smaller than the areas and ones that are wider, taller or
  // oddly sized. The corpus adds every file without "corrupt" in its path.
  std::vector<Case> cases = {{"smaller than the area", LinesWmf(61, 37), false},
                             {"wider only", LinesWmf(1001, 100), false},
                             {"taller only", LinesWmf(150, 999), false},
                             {"odd sizes", LinesWmf(333, 257), false}};
  const std::filesystem::path root = test::TestData("emf");
  if (!root.empty()) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.parent_path())) {
      const std::string ext = entry.path().extension().string();
      if ((ext != ".emf" && ext != ".wmf") || entry.path().string().find("corrupt") != std::string::npos) continue;
      const std::string relative = std::filesystem::relative(entry.path(), root.parent_path()).string();
      cases.push_back({relative, test::CorpusFile(relative), ext == ".emf"});
    }
  }
  const ShowArea areas[] = {{208, 128}, {97, 61}, {1, 1}, {2000, 7}};
  for (const Case& c : cases) {
    const Bytes bytes = AsBytes(c.file);
    const Image whole = c.enhanced ? RenderEnhancedMetafile(bytes) : RenderWindowsMetafile(bytes);
    for (const ShowArea& area : areas) {
      const PicturePart part =
          c.enhanced ? RenderEnhancedMetafilePart(bytes, area) : RenderWindowsMetafilePart(bytes, area);
      EXPECT_EQ(test::PartMismatch(whole, part.width, part.height, part.image, area), "")
          << c.name << ", area " << area.width << "x" << area.height;
    }
  }
}

}  // namespace
}  // namespace vor
