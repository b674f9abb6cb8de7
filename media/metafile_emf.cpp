// Enhanced metafile records, read with a bounds check on every field.
#include <cmath>
#include <cstring>

#include "media/image_limits.h"
#include "media/metafile_decoder.h"
#include "media/metafile_player.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

// Compared with the field that follows the frame in the header record; any other value fails the
// file.
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// 96 canvas pixels per inch and 2540 hundredths of a millimetre per inch turn the header's frame
// into the canvas size: a frame 2540 units wide gives 96 pixels.
constexpr double kScreenDpi = 96;
constexpr double kHundredthMmPerInch = 2540;

// Record types as read from each record's first field; Record dispatches on them, and a type not
// handled there is skipped whole.
enum EmfRecord : std::uint32_t {
  kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
  kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
  kSetViewportOrg = 12, kEof = 14, kSetMapMode = 17, kSetPolyFillMode = 19, kSetTextAlign = 22,
  kSetTextColor = 24, kMoveTo = 27, kIntersectClipRect = 30, kSaveDc = 33, kRestoreDc = 34,
  kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38,
  kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kLineTo = 54,
  kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63,
  kStrokePath = 64, kAbortPath = 68, kBitBlt = 76, kStretchBlt = 77, kSetDibToDevice = 80,
  kStretchDib = 81, kCreateFont = 82, kExtTextOutA = 83, kExtTextOutW = 84, kPolyBezier16 = 85,
  kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90,
  kPolyPolygon16 = 91, kCreateDibPatternBrush = 94, kExtCreatePen = 95,
};

// The frame is in hundredths of a millimetre and the bounds in pixels of the recording device;
// ReadHeader requires the device size in pixels and in millimetres to be positive, so the ratios
// taken from them never divide by zero.
struct EmfHeader {
  RectF bounds, frame;
  double deviceX = 0, deviceY = 0, millimetresX = 0, millimetresY = 0;
};

// Four signed 32-bit fields, left, top, right, bottom, kept as read: a rectangle may come
// inverted, and callers that need an ordered box sort its edges themselves.
RectF ReadRect(ByteReader& r) {
  const double left = r.I32(), top = r.I32(), right = r.I32(), bottom = r.I32();
  return {left, top, right, bottom};
}

// x is read in its own statement, so it always comes from the first field and y from the second.
PointF ReadPoint(ByteReader& r) {
  const double x = r.I32();
  return {x, static_cast<double>(r.I32())};
}

// The field's bits are taken as a float; a NaN or infinity becomes 0, so no transform element
// carries one into the coordinates.
float ReadFloat(ByteReader& r) {
  const std::uint32_t bits = r.U32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value) ? value : 0.0f;
}

// All the points' bytes (4 per point for 16-bit pairs, 8 for 32-bit) must be present before the
// vector is sized, so a huge count from the file fails instead of allocating.
Polygon ReadPoints(ByteReader& r, std::size_t count, bool small) {
  if (!r.Has(count * (small ? 4 : 8))) r.Fail();
  Polygon points(count);
  for (PointF& p : points) p = small ? PointF{static_cast<double>(r.I16()), static_cast<double>(r.I16())} : ReadPoint(r);
  return points;
}

// Walks the records after the header has been checked, handing each to the player; the header
// record itself is met again at the start and skipped as an unhandled type.
class EmfReader {
 public:
  EmfReader(Bytes file, MetafilePlayer& player) : file_(file, messages::kBadMetafile), player_(player) {}

  // Each record needs at least 8 bytes for its type and size; size is tested against 8 first, so
  // size - 8 cannot wrap. Fewer than 8 trailing bytes end the loop quietly.
  void Play() {
    while (file_.Remaining() >= 8) {
      const std::size_t start = file_.Position();
      const std::uint32_t type = file_.U32(), size = file_.U32();
      if (size < 8 || size % 4 != 0 || size - 8 > file_.Remaining()) file_.Fail();
      if (type == kEof) return;
      // The record gets a reader of its own over exactly its bytes, so a field read past the
      // record fails instead of reading the next one.
      const Bytes whole = file_.TailFrom(start, size);
      ByteReader r(whole, messages::kBadMetafile);
      r.Seek(8);
      // The file is advanced before the record is handled, so the next record starts at start +
      // size whatever Record reads: a 20-byte record at 100 is followed by one at 120.
      file_.Seek(start + size);
      Record(type, r);
    }
  }

 private:
  void Record(std::uint32_t type, ByteReader& r) {
    DcState& dc = player_.Dc();
    switch (type) {
      case kPolyBezier: case kPolyBezier16: Bezier(r, type == kPolyBezier16, false); break;
      case kPolyBezierTo: case kPolyBezierTo16: Bezier(r, type == kPolyBezierTo16, true); break;
      case kPolygon: case kPolygon16: player_.Polygons({Points(r, type == kPolygon16)}); break;
      case kPolyline: case kPolyline16: player_.Polyline(Points(r, type == kPolyline16)); break;
      case kPolylineTo: case kPolylineTo16: player_.PolylineTo(Points(r, type == kPolylineTo16)); break;
      case kPolyPolygon: case kPolyPolygon16: player_.Polygons(Poly(r, type == kPolyPolygon16)); break;
      case kPolyPolyline: case kPolyPolyline16:
        for (const Polygon& line : Poly(r, type == kPolyPolyline16)) player_.Polyline(line);
        break;
      case kSetWindowExt: dc.windowExt = ReadPoint(r); break;
      case kSetWindowOrg: dc.windowOrg = ReadPoint(r); break;
      case kSetViewportExt: dc.viewportExt = ReadPoint(r); break;
      case kSetViewportOrg: dc.viewportOrg = ReadPoint(r); break;
      case kSetMapMode: dc.mapMode = r.I32(); break;
      // The value 2 selects the winding rule; any other value selects even-odd.
      case kSetPolyFillMode: dc.winding = r.U32() == 2; break;
      case kSetTextAlign: dc.textAlign = r.U32(); break;
      case kSetTextColor: dc.textColour = FromColorRef(r.U32()); break;
      case kMoveTo: player_.MoveTo(ReadPoint(r)); break;
      case kLineTo: player_.LineTo(ReadPoint(r)); break;
      case kIntersectClipRect: player_.IntersectClip(ReadRect(r)); break;
      case kSaveDc: player_.SaveDc(); break;
      case kRestoreDc: player_.RestoreDc(r.I32()); break;
      case kSetWorldTransform: dc.world = ReadTransform(r); break;
      case kModifyWorldTransform: ModifyWorld(r); break;
      case kSelectObject: Select(r.U32()); break;
      case kDeleteObject: player_.DeleteObject(r.U32()); break;
      case kCreatePen: CreatePen(r); break;
      case kExtCreatePen: ExtCreatePen(r); break;
      case kCreateBrush: CreateBrush(r); break;
      // A pattern brush is not decoded: its slot holds a solid mid-grey brush so that fills using
      // it still show.
      case kCreateDibPatternBrush: player_.SetObject(r.U32(), {GdiObject::Kind::Brush, false, 0, 0xFF808080u}); break;
      // Only the handle and the first field, the height, are used; its magnitude becomes the font
      // size that Text scales its boxes by. The braces scope the local.
      case kCreateFont: {
        const std::uint32_t index = r.U32();
        player_.SetObject(index, {GdiObject::Kind::Font, false, std::abs(static_cast<double>(r.I32())), 0});
        break;
      }
      case kEllipse: player_.Ellipse(ReadRect(r)); break;
      case kRectangle: player_.Rectangle(ReadRect(r)); break;
      case kRoundRect: {
        const RectF box = ReadRect(r);
        const PointF corner = ReadPoint(r);
        player_.RoundRect(box, corner.x, corner.y);
        break;
      }
      case kBeginPath: player_.BeginPath(); break;
      case kEndPath: player_.EndPath(); break;
      case kCloseFigure: player_.CloseFigure(); break;
      case kFillPath: player_.FillPath(); break;
      case kStrokeAndFillPath: player_.StrokeAndFillPath(); break;
      case kStrokePath: player_.StrokePath(); break;
      case kAbortPath: player_.AbortPath(); break;
      case kExtTextOutA: case kExtTextOutW: TextOut(r); break;
      case kBitBlt: case kStretchBlt: Blt(r, type == kStretchBlt); break;
      case kStretchDib: StretchDib(r); break;
      case kSetDibToDevice: SetDibToDevice(r); break;
      default: break;  // records that change nothing visible here
    }
  }

  // The 16-byte bounds are skipped; the count comes next and the points follow it.
  Polygon Points(ByteReader& r, bool small) {
    r.Skip(16);  // bounds
    return ReadPoints(r, r.U32(), small);
  }

  void Bezier(ByteReader& r, bool small, bool fromCurrent) { player_.PolyBezier(Points(r, small), fromCurrent); }

  // The polygon count comes before a total point count that is not used; the sizes are
  // bounds-checked as a block, and each polygon's points are checked again by ReadPoints. Two
  // 16-bit polygons of 3 and 4 points need 8 bytes of sizes, then 12 and 16.
  std::vector<Polygon> Poly(ByteReader& r, bool small) {
    r.Skip(16);
    const std::size_t count = r.U32();
    r.U32();  // total points
    if (!r.Has(count * 4)) r.Fail();
    std::vector<std::size_t> sizes(count);
    for (auto& size : sizes) size = r.U32();
    std::vector<Polygon> polygons;
    for (std::size_t size : sizes) polygons.push_back(ReadPoints(r, size, small));
    return polygons;
  }

  // Six floats in the order ToDevice uses: x' = x·m0 + y·m2 + m4, y' = x·m1 + y·m3 + m5.
  static std::array<double, 6> ReadTransform(ByteReader& r) {
    std::array<double, 6> m{};
    for (double& v : m) v = ReadFloat(r);
    return m;
  }

  // The product applies a first, then b: a point taken through a and then through b lands where
  // the result takes it.
  static std::array<double, 6> Multiply(const std::array<double, 6>& a, const std::array<double, 6>& b) {
    return {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],        a[2] * b[0] + a[3] * b[2],
            a[2] * b[1] + a[3] * b[3],        a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
  }

  // The mode field follows the six floats: 1 resets to identity and ignores them, 2 applies m
  // before the current world, 3 after it, 4 replaces it; any other mode leaves the world
  // unchanged.
  void ModifyWorld(ByteReader& r) {
    const std::array<double, 6> m = ReadTransform(r);
    auto& world = player_.Dc().world;
    switch (r.U32()) {
      case 1: world = {1, 0, 0, 1, 0, 0}; break;
      case 2: world = Multiply(m, world); break;
      case 3: world = Multiply(world, m); break;
      case 4: world = m; break;
      default: break;
    }
  }

  // A handle with the top bit set names a stock object by its low 31 bits; any other handle
  // indexes the player's object table.
  void Select(std::uint32_t index) {
    if (index & 0x80000000u) return player_.SelectStockObject(index & 0x7FFFFFFFu);
    player_.SelectObject(index);
  }

  // The width is the x of a point whose y is skipped; a style whose low four bits are 5 makes a
  // null pen, which Stroke ignores.
  void CreatePen(ByteReader& r) {
    const std::uint32_t index = r.U32(), style = r.U32();
    const double width = std::abs(static_cast<double>(r.I32()));
    r.I32();
    player_.SetObject(index, {GdiObject::Kind::Pen, (style & 0xF) == 5, width, FromColorRef(r.U32())});
  }

  // The width is unsigned here; the pen is null when its style's low four bits are 5 or its brush
  // style is 1.
  void ExtCreatePen(ByteReader& r) {
    const std::uint32_t index = r.U32();
    r.Skip(16);  // pattern bitmap
    const std::uint32_t style = r.U32();
    const double width = r.U32();
    const std::uint32_t brushStyle = r.U32();
    player_.SetObject(index, {GdiObject::Kind::Pen, (style & 0xF) == 5 || brushStyle == 1, width, FromColorRef(r.U32())});
  }

  // Brush style 1 gives a null brush, which Fill ignores; other styles become solid brushes of the
  // given colour.
  void CreateBrush(ByteReader& r) {
    const std::uint32_t index = r.U32(), style = r.U32();
    player_.SetObject(index, {GdiObject::Kind::Brush, style == 1, 0, FromColorRef(r.U32())});
  }

  // Only the reference point and the character count are read; the characters themselves are not,
  // since Text draws one box per character. Bit 0 of the text alignment makes it start at the
  // current position.
  void TextOut(ByteReader& r) {
    r.Skip(16 + 12);  // bounds, graphics mode, scales
    const PointF reference = ReadPoint(r);
    const std::size_t characters = r.U32();
    player_.Text(reference, characters, (player_.Dc().textAlign & 1) != 0);
  }

  // A bitmap the record carries at offsets from its own start.
  Image RecordBitmap(ByteReader& r, std::uint32_t infoOffset, std::uint32_t infoSize, std::uint32_t bitsOffset,
                     std::uint32_t bitsSize) {
    // Offsets count from the record's start, since r covers the record alone; no bitmap info, or
    // offsets past the record's end, give Image{} instead of a decode.
    if (infoSize == 0 || infoOffset >= r.Size() || bitsOffset > r.Size()) return Image{};
    return DecodeRecordDib(r.TailFrom(infoOffset, infoSize), r.TailFrom(bitsOffset, bitsSize), player_);
  }

  // With fromBottom, sy counts up from the image's last row: an image 100 high with sy 10 and sh
  // 30 draws rows 60 to 90.
  void Draw(const Image& image, double sx, double sy, double sw, double sh, const RectF& target, bool fromBottom) {
    if (image.width == 0) return;
    const double top = fromBottom ? image.height - sy - sh : sy;
    player_.DrawBitmap(image, {sx, top, sx + sw, top + sh}, target);
  }

  // Without stretch the source is as large as the target; no bitmap info means the record paints
  // with its raster operation alone.
  void Blt(ByteReader& r, bool stretch) {
    r.Skip(16);
    const double dx = r.I32(), dy = r.I32(), dw = r.I32(), dh = r.I32();
    const std::uint32_t rop = r.U32();
    const double sx = r.I32(), sy = r.I32();
    r.Skip(24 + 4 + 4);  // source transform, background, usage
    const std::uint32_t infoOffset = r.U32(), infoSize = r.U32(), bitsOffset = r.U32(), bitsSize = r.U32();
    double sw = dw, sh = dh;
    if (stretch) {
      sw = r.I32();
      sh = r.I32();
    }
    const RectF target{dx, dy, dx + dw, dy + dh};
    if (infoSize == 0) return player_.PatternFill(target, rop);
    Draw(RecordBitmap(r, infoOffset, infoSize, bitsOffset, bitsSize), sx, sy, sw, sh, target, false);
  }

  // The target's size comes after the source fields and the raster operation; the source y is
  // counted from the image's bottom.
  void StretchDib(ByteReader& r) {
    r.Skip(16);
    const double dx = r.I32(), dy = r.I32(), sx = r.I32(), sy = r.I32(), sw = r.I32(), sh = r.I32();
    const std::uint32_t infoOffset = r.U32(), infoSize = r.U32(), bitsOffset = r.U32(), bitsSize = r.U32();
    r.U32();  // usage
    const std::uint32_t rop = r.U32();
    const double dw = r.I32(), dh = r.I32();
    const RectF target{dx, dy, dx + dw, dy + dh};
    if (infoSize == 0) return player_.PatternFill(target, rop);
    Draw(RecordBitmap(r, infoOffset, infoSize, bitsOffset, bitsSize), sx, sy, sw, sh, target, true);
  }

  // Nothing is scaled: the target takes the source's width and height.
  void SetDibToDevice(ByteReader& r) {
    r.Skip(16);
    const double dx = r.I32(), dy = r.I32(), sx = r.I32(), sy = r.I32(), sw = r.I32(), sh = r.I32();
    const std::uint32_t infoOffset = r.U32(), infoSize = r.U32(), bitsOffset = r.U32(), bitsSize = r.U32();
    Draw(RecordBitmap(r, infoOffset, infoSize, bitsOffset, bitsSize), sx, sy, sw, sh, {dx, dy, dx + sw, dy + sh}, true);
  }

  ByteReader file_;
  MetafilePlayer& player_;
};

// The first record must be the header; its declared size must be at least 88 bytes and fit in the
// file.
EmfHeader ReadHeader(ByteReader& r) {
  if (r.U32() != kHeader) r.Fail();
  const std::uint32_t size = r.U32();
  EmfHeader header;
  header.bounds = ReadRect(r);
  header.frame = ReadRect(r);
  if (r.U32() != kEmfSignature) r.Fail();
  r.Skip(4 + 4 + 4 + 2 + 2 + 4 + 4 + 4);  // version, bytes, records, handles, reserved, description, palette
  header.deviceX = r.I32();
  header.deviceY = r.I32();
  header.millimetresX = r.I32();
  header.millimetresY = r.I32();
  if (size < 88 || size > r.Size()) r.Fail();
  if (header.deviceX <= 0 || header.deviceY <= 0 || header.millimetresX <= 0 || header.millimetresY <= 0) r.Fail();
  return header;
}

}  // namespace

// The whole picture is the part with no area.
Image RenderEnhancedMetafile(Bytes file) { return RenderEnhancedMetafilePart(file, std::nullopt).image; }

PicturePart RenderEnhancedMetafilePart(Bytes file, const std::optional<ShowArea>& area) {
  ByteReader r(file, messages::kBadMetafile);
  const EmfHeader h = ReadHeader(r);
  RectF frame = h.frame;
  // Pixels of the recording device per 0.01 mm.
  const double perHmmX = h.deviceX / (h.millimetresX * 100), perHmmY = h.deviceY / (h.millimetresY * 100);
  double frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  if (frameWidth <= 0 || frameHeight <= 0) {  // no frame: the bounds, in device pixels, stand in
    // The bounds are inclusive pixels, hence the + 1: bounds from 0 to 99 give 100 pixels, turned
    // into hundredths of a millimetre.
    frame = {h.bounds.left / perHmmX, h.bounds.top / perHmmY, (h.bounds.right + 1) / perHmmX, (h.bounds.bottom + 1) / perHmmY};
    frameWidth = frame.right - frame.left;
    frameHeight = frame.bottom - frame.top;
  }
  // A frame 21000 units wide, 210 mm, gives 21000 × 96 / 2540 ≈ 793.7, rounded to 794 pixels.
  const double width = std::round(frameWidth * kScreenDpi / kHundredthMmPerInch);
  const double height = std::round(frameHeight * kScreenDpi / kHundredthMmPerInch);
  // Written as a negated test so that a NaN size fails too.
  if (!(width >= 0 && height >= 0)) r.Fail();
  // Clamping to 1e9 keeps the conversion to a 64-bit integer defined for huge doubles; the check
  // comes before the int casts below.
  CheckPictureSize(static_cast<std::int64_t>(std::min(width, 1e9)), static_cast<std::int64_t>(std::min(height, 1e9)),
                   messages::kBadMetafile);

  const int pixelsX = static_cast<int>(width), pixelsY = static_cast<int>(height);
  MetafilePlayer player(pixelsX, pixelsY, VisiblePart(pixelsX, pixelsY, area));
  player.SetDevicePixelsPerMm(perHmmX * 100, perHmmY * 100);
  // Canvas pixels per device pixel, frameWidth × perHmmX being the frame's width in device pixels:
  // 794 pixels over 793.8 device pixels gives a scale of about 1. The offsets put the frame's left
  // and top at canvas 0.
  const double scaleX = frameWidth > 0 ? width / (frameWidth * perHmmX) : 1;
  const double scaleY = frameHeight > 0 ? height / (frameHeight * perHmmY) : 1;
  player.SetOutputTransform(scaleX, scaleY, -frame.left * perHmmX * scaleX, -frame.top * perHmmY * scaleY);
  EmfReader(file, player).Play();
  return PicturePart{player.Finish(), pixelsX, pixelsY};
}

}  // namespace vor
