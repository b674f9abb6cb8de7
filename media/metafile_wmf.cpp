// Windows metafile records, read with a bounds check on every parameter.
#include <cmath>

#include "media/bmp_decoder.h"
#include "media/image_limits.h"
#include "media/metafile_decoder.h"
#include "media/metafile_player.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

// The four bytes a placeable header begins with; ReadPlaceable compares the first 32-bit value of
// the file against it.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// Canvas pixels per inch that a placeable header's units per inch are scaled to.
constexpr double kScreenDpi = 96;

// Bounds and units per inch from the optional placeable header; unitsPerInch is never zero once
// ReadPlaceable returns it.
struct Placeable {
  RectF bounds;
  double unitsPerInch = 0;
};

enum WmfRecord : std::uint16_t {
  kEof = 0x0000, kSaveDc = 0x001E, kSetBkMode = 0x0102, kSetMapMode = 0x0103, kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127, kSelectObject = 0x012D, kSetTextAlign = 0x012E, kDeleteObject = 0x01F0,
  kSetTextColor = 0x0209, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E, kOffsetWindowOrg = 0x020F, kOffsetViewportOrg = 0x0211, kLineTo = 0x0213,
  kMoveTo = 0x0214, kIntersectClipRect = 0x0416, kEllipse = 0x0418, kRectangle = 0x041B, kTextOut = 0x0521,
  kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538, kRoundRect = 0x061C, kPatBlt = 0x061D,
  kExtTextOut = 0x0A32, kDibBitBlt = 0x0940, kDibStretchBlt = 0x0B41, kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43, kCreatePalette = 0x00F7, kCreatePatternBrush = 0x01F9, kDibCreatePatternBrush = 0x0142,
  kCreatePenIndirect = 0x02FA, kCreateFontIndirect = 0x02FB, kCreateBrushIndirect = 0x02FC, kCreateRegion = 0x06FF,
};

// Parameters store y before x, so the first 16-bit value read is y.
PointF ReadPointYX(ByteReader& r) {
  const double y = r.I16();
  return {static_cast<double>(r.I16()), y};
}

// Rectangles are stored bottom, right, top, left, the reverse of RectF's field order.
RectF ReadRectBRTL(ByteReader& r) {
  const double bottom = r.I16(), right = r.I16(), top = r.I16(), left = r.I16();
  return {left, top, right, bottom};
}

// Checking that count × 4 bytes remain before allocating keeps a large count from allocating more
// points than the record can hold.
Polygon ReadPoints(ByteReader& r, std::size_t count) {
  if (!r.Has(count * 4)) r.Fail();
  Polygon points(count);
  for (PointF& p : points) {
    p.x = r.I16();
    p.y = r.I16();
  }
  return points;
}

// A low style nibble of 5 marks the pen null; the skipped word follows the width, and a negative
// width is taken as its magnitude.
GdiObject ReadPen(ByteReader& r) {
  const std::uint16_t style = r.U16();
  const double width = r.I16();
  r.I16();
  return {GdiObject::Kind::Pen, (style & 0xF) == 5, std::abs(width), FromColorRef(r.U32())};
}

// Brush style 1 marks the brush null; the hatch word after the colour is not read.
GdiObject ReadBrush(ByteReader& r) {
  const std::uint16_t style = r.U16();
  return {GdiObject::Kind::Brush, style == 1, 0, FromColorRef(r.U32())};
}

// source rectangle in image rows from the top; bottom-up DIBs count from the bottom.
RectF SourceRect(const Image& image, double x, double y, double width, double height, bool fromBottom) {
  // Example: image height 100, y 10, height 20 from the bottom gives top 70, so rows 70 to 90.
  const double top = fromBottom ? image.height - y - height : y;
  return {x, top, x + width, top + height};
}

class WmfReader {
 public:
  // Every read past a record's bytes fails with the bad-metafile message.
  WmfReader(Bytes records, MetafilePlayer& player) : records_(records, messages::kBadMetafile), player_(player) {}

  void Play() {
    while (records_.Remaining() >= 6) {
      const std::uint32_t words = records_.U32();
      // The size counts 16-bit words including the 3-word header; a size may run at most one word
      // past the data, and Take below clips it to what remains.
      if (words < 3 || (words - 3) > records_.Remaining() / 2 + 1) records_.Fail();
      const std::uint16_t function = records_.U16();
      if (function == kEof) return;
      ByteReader params(records_.Take(std::min<std::size_t>((words - 3) * 2, records_.Remaining())), messages::kBadMetafile);
      Record(function, params, words);
    }
  }

 private:
  void Record(std::uint16_t function, ByteReader& r, std::uint32_t words) {
    DcState& dc = player_.Dc();
    switch (function) {
      case kSaveDc: player_.SaveDc(); break;
      // Signed, so a negative value selects a state relative to the newest save.
      case kRestoreDc: player_.RestoreDc(r.I16()); break;
      case kSetMapMode: dc.mapMode = r.U16(); break;
      // Fill mode 2 selects winding fill; any other value selects alternate.
      case kSetPolyFillMode: dc.winding = r.U16() == 2; break;
      case kSetTextAlign: dc.textAlign = r.U16(); break;
      case kSetTextColor: dc.textColour = FromColorRef(r.U32()); break;
      case kSetWindowOrg: dc.windowOrg = ReadPointYX(r); break;
      case kSetWindowExt: dc.windowExt = ReadPointYX(r); break;
      case kSetViewportOrg: dc.viewportOrg = ReadPointYX(r); break;
      case kSetViewportExt: dc.viewportExt = ReadPointYX(r); break;
      case kOffsetWindowOrg: Offset(dc.windowOrg, ReadPointYX(r)); break;
      case kOffsetViewportOrg: Offset(dc.viewportOrg, ReadPointYX(r)); break;
      case kSelectObject: player_.SelectObject(r.U16()); break;
      case kDeleteObject: player_.DeleteObject(r.U16()); break;
      case kCreatePenIndirect: player_.AddObject(ReadPen(r)); break;
      case kCreateBrushIndirect: player_.AddObject(ReadBrush(r)); break;
      // The font's first field is its height, taken as a magnitude whatever its sign.
      case kCreateFontIndirect: player_.AddObject({GdiObject::Kind::Font, false, std::abs(static_cast<double>(r.I16())), 0}); break;
      // Objects that draw nothing still take a table slot, so the slot numbers later select and
      // delete records use stay in step.
      case kCreatePalette: case kCreatePatternBrush: case kCreateRegion: player_.AddObject({}); break;
      // Added as a solid grey brush; the pattern bitmap in the record is not read.
      case kDibCreatePatternBrush: player_.AddObject({GdiObject::Kind::Brush, false, 0, 0xFF808080u}); break;
      case kMoveTo: player_.MoveTo(ReadPointYX(r)); break;
      case kLineTo: player_.LineTo(ReadPointYX(r)); break;
      case kPolyline: player_.Polyline(ReadPoints(r, r.U16())); break;
      case kPolygon: player_.Polygons({ReadPoints(r, r.U16())}); break;
      case kPolyPolygon: PolyPolygon(r); break;
      case kRectangle: player_.Rectangle(ReadRectBRTL(r)); break;
      case kEllipse: player_.Ellipse(ReadRectBRTL(r)); break;
      case kRoundRect: {
        // RoundRect stores the corner height and width before the rectangle.
        const double height = r.I16(), width = r.I16();
        player_.RoundRect(ReadRectBRTL(r), width, height);
        break;
      }
      case kIntersectClipRect: player_.IntersectClip(ReadRectBRTL(r)); break;
      case kTextOut: TextOut(r); break;
      case kExtTextOut: ExtTextOut(r); break;
      case kPatBlt: {
        // PatBlt stores the raster operation, then height, width, and the point y then x.
        const std::uint32_t rop = r.U32();
        const double height = r.I16(), width = r.I16();
        const PointF at = ReadPointYX(r);
        player_.PatternFill({at.x, at.y, at.x + width, at.y + height}, rop);
        break;
      }
      case kStretchDib: StretchDib(r); break;
      case kDibStretchBlt: DibStretchBlt(r, words); break;
      case kDibBitBlt: DibBitBlt(r, words); break;
      case kSetDibToDev: SetDibToDevice(r); break;
      // Includes kSetBkMode, so background mode is not applied.
      default: break;  // records that change nothing visible here
    }
  }

  static void Offset(PointF& origin, PointF by) {
    origin.x += by.x;
    origin.y += by.y;
  }

  void PolyPolygon(ByteReader& r) {
    const std::size_t count = r.U16();
    // Checks that the whole size list is present before reading it; each polygon's points are then
    // checked by ReadPoints.
    if (!r.Has(count * 2)) r.Fail();
    std::vector<std::size_t> sizes(count);
    for (auto& size : sizes) size = r.U16();
    std::vector<Polygon> polygons;
    for (std::size_t size : sizes) polygons.push_back(ReadPoints(r, size));
    player_.Polygons(polygons);
  }

  void TextOut(ByteReader& r) {
    const std::size_t length = r.U16();
    // The string is padded to an even byte count: a length of 5 skips 6 bytes before the y and x
    // that follow it.
    r.Skip((length + 1) / 2 * 2);
    const double y = r.I16();
    player_.Text({static_cast<double>(r.I16()), y}, length, false);
  }

  void ExtTextOut(ByteReader& r) {
    const PointF at = ReadPointYX(r);
    const std::size_t length = r.U16();
    // The string after the fixed fields is never read; only its length reaches the player.
    r.U16();  // options; the clipping rectangle, if any, is not applied
    player_.Text(at, length, false);
  }

  // `source` carries x, y, width and height in its left, top, right and bottom fields, which
  // SourceRect takes in that order.
  void Blit(std::uint32_t rop, RectF source, RectF target, ByteReader& r, bool fromBottom) {
    // No bytes after the fixed fields means the record has no bitmap and fills the target with the
    // current brush under `rop`.
    if (!r.Has(1)) return player_.PatternFill(target, rop);
    const Bytes dib = r.TailFrom(r.Position());
    const Image image = DecodeRecordDib(dib, {}, player_);
    // A zero width means the bitmap could not be decoded; its place stays empty.
    if (image.width == 0) return;
    player_.DrawBitmap(image, SourceRect(image, source.left, source.top, source.right, source.bottom, fromBottom), target);
  }

  void StretchDib(ByteReader& r) {
    const std::uint32_t rop = r.U32();
    r.U16();  // colour usage
    // Source and destination fields are stored last to first: height, width, y, x.
    const double sh = r.I16(), sw = r.I16(), sy = r.I16(), sx = r.I16();
    const double dh = r.I16(), dw = r.I16(), dy = r.I16(), dx = r.I16();
    Blit(rop, {sx, sy, sw, sh}, {dx, dy, dx + dw, dy + dh}, r, true);
  }

  // Without a bitmap the record holds an extra reserved word and fills with the brush.
  static bool HasBitmap(std::uint16_t function, std::uint32_t words) { return words != (function >> 8) + 3u; }

  void DibStretchBlt(ByteReader& r, std::uint32_t words) {
    const std::uint32_t rop = r.U32();
    const double sh = r.I16(), sw = r.I16(), sy = r.I16(), sx = r.I16();
    // Skips the reserved word that sits between the source and destination fields only when there
    // is no bitmap.
    if (!HasBitmap(kDibStretchBlt, words)) r.I16();
    const double dh = r.I16(), dw = r.I16(), dy = r.I16(), dx = r.I16();
    Blit(rop, {sx, sy, sw, sh}, {dx, dy, dx + dw, dy + dh}, r, false);
  }

  void DibBitBlt(ByteReader& r, std::uint32_t words) {
    const std::uint32_t rop = r.U32();
    const double sy = r.I16(), sx = r.I16();
    if (!HasBitmap(kDibBitBlt, words)) r.I16();
    const double h = r.I16(), w = r.I16(), dy = r.I16(), dx = r.I16();
    Blit(rop, {sx, sy, w, h}, {dx, dy, dx + w, dy + h}, r, false);
  }

  void SetDibToDevice(ByteReader& r) {
    r.U16();  // colour usage
    r.U16();  // scan count
    r.U16();  // start scan
    // The scan count and start are not used: the whole w × h source is drawn with a fixed copy
    // raster operation.
    const double sy = r.I16(), sx = r.I16(), h = r.I16(), w = r.I16(), dy = r.I16(), dx = r.I16();
    Blit(0x00CC0020, {sx, sy, w, h}, {dx, dy, dx + w, dy + h}, r, true);
  }

  ByteReader records_;
  MetafilePlayer& player_;
};

std::uint16_t PlaceableChecksum(Bytes file) {
  std::uint16_t sum = 0;
  // XOR of the first ten little-endian 16-bit words, the header bytes before the checksum itself.
  for (std::size_t i = 0; i < 20; i += 2) sum ^= static_cast<std::uint16_t>(file[i] | file[i + 1] << 8);
  return sum;
}

std::optional<Placeable> ReadPlaceable(ByteReader& r) {
  // The 32-bit key is read only when at least 22 bytes exist; without the key the reader returns
  // to offset 0 so the standard header is read from the file's start.
  if (r.Size() < 22 || r.U32() != kPlaceableKey) {
    r.Seek(0);
    return std::nullopt;
  }
  r.U16();  // handle
  Placeable placeable;
  placeable.bounds.left = r.I16();
  placeable.bounds.top = r.I16();
  placeable.bounds.right = r.I16();
  placeable.bounds.bottom = r.I16();
  placeable.unitsPerInch = r.U16();
  r.Skip(4);
  const std::uint16_t checksum = r.U16();
  // A zero unitsPerInch would divide by zero where the canvas scale is worked out, so it fails
  // along with a bad checksum.
  if (placeable.unitsPerInch == 0 || checksum != PlaceableChecksum(r.TailFrom(0, 20))) r.Fail();
  return placeable;
}

// Without a placeable header the window the drawing sets up gives its extent, one
// logical unit a pixel.
std::optional<RectF> FindWindow(Bytes records) {
  ByteReader r(records, messages::kBadMetafile);
  PointF origin{0, 0};
  while (r.Remaining() >= 6) {
    const std::uint32_t words = r.U32();
    const std::uint16_t function = r.U16();
    // Unlike Play, a malformed record ends the scan instead of failing, and leaves no window.
    if (words < 3 || (words - 3) > r.Remaining() / 2) break;
    ByteReader params(r.Take((words - 3) * 2), messages::kBadMetafile);
    // The latest window origin before the first extent is used. Example: origin (10, 20), extent
    // (100, 50) gives {10, 20, 110, 70}.
    if (function == kSetWindowOrg && params.Has(4)) origin = ReadPointYX(params);
    if (function == kSetWindowExt && params.Has(4)) {
      const PointF ext = ReadPointYX(params);
      return RectF{origin.x, origin.y, origin.x + ext.x, origin.y + ext.y};
    }
  }
  return std::nullopt;
}

}  // namespace

Image DecodeRecordDib(Bytes packed, Bytes bits, MetafilePlayer& player) {
  try {
    ByteReader r(packed, messages::kBadMetafile);
    const Dib dib = ReadDibInfo(r);
    // Width × height is charged to the player's budget before any pixels are decoded; doubles keep
    // the product from overflowing.
    player.Spend(static_cast<double>(dib.width) * static_cast<double>(dib.height));
    // Empty `bits` means the pixels follow the header inside `packed`.
    return DecodeDibBits(dib, bits.empty() ? r.TailFrom(r.Position()) : bits);
  } catch (const PictureError&) {
    // Any decoding error yields an empty image instead of ending the whole metafile.
    return Image{};  // an unreadable bitmap leaves its place empty
  }
}

Image RenderWindowsMetafile(Bytes file) { return RenderWindowsMetafilePart(file, std::nullopt).image; }

PicturePart RenderWindowsMetafilePart(Bytes file, const std::optional<ShowArea>& area) {
  ByteReader r(file, messages::kBadMetafile);
  const std::optional<Placeable> placeable = ReadPlaceable(r);
  const std::size_t headerStart = r.Position();
  const std::uint16_t type = r.U16(), headerWords = r.U16(), version = r.U16();
  // The standard header must declare type 1 or 2, a 9-word header, and version 0x0300 or 0x0100.
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0300 && version != 0x0100)) r.Fail();
  // The 9-word header is 18 bytes; records start right after it whatever fields were read.
  r.Seek(headerStart + 18);
  const Bytes records = r.TailFrom(r.Position());

  const std::optional<RectF> window = placeable ? std::optional<RectF>(placeable->bounds) : FindWindow(records);
  if (!window) r.Fail();
  const double scale = placeable ? kScreenDpi / placeable->unitsPerInch : 1.0;
  // Example: bounds 0 to 1440 at 1440 units per inch scale to 96 pixels; abs allows a window whose
  // extent is negative.
  const double width = std::round(std::abs(window->right - window->left) * scale);
  const double height = std::round(std::abs(window->bottom - window->top) * scale);
  CheckPictureSize(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height), messages::kBadMetafile);

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  MetafilePlayer player(w, h, VisiblePart(w, h, area));
  DcState& dc = player.Dc();
  // The window is mapped onto a viewport the size of the canvas, so the drawing fills the canvas
  // until its own records change the mapping.
  dc.mapMode = kMmAnisotropic;
  dc.windowOrg = {window->left, window->top};
  dc.windowExt = {window->right - window->left, window->bottom - window->top};
  dc.viewportExt = {width, height};
  WmfReader(records, player).Play();
  return PicturePart{player.Finish(), w, h};
}

}  // namespace vor
