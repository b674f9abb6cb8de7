/*
 * Plays metafile drawing calls onto a Canvas, keeping a device-context state: map mode, window and
 * viewport, world transform, pen, brush, font, clip and current point. Logical points go through
 * the world transform, then the map mode's window-to-viewport scaling into device units, then the
 * output transform the decoder sets, to reach canvas pixels; SetOutputTransform and
 * SetDevicePixelsPerMm must be called before any record is played. Created objects live in a table
 * of optional slots and are copied into the state when selected; SaveDc and RestoreDc copy whole
 * states on a stack. Between BeginPath and a path call, shapes and lines are recorded as
 * canvas-pixel figures instead of drawn.
 */
#include "media/metafile_player.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

// An object index at or past 65536 and a 4097th saved state fail the file, bounding the memory a
// file can demand.
constexpr std::size_t kMaxObjects = 65536;
constexpr std::size_t kMaxSavedStates = 4096;
// Masks on the text alignment: a vertical value of 24 is baseline and 8 is bottom, anything else
// top; a horizontal value of 6 is centre and 2 is right, anything else left.
constexpr std::uint32_t kTaCenter = 6, kTaRight = 2, kTaBottom = 8, kTaBaseline = 24;

// Millimetres per logical unit of the metric mapping modes.
double MillimetresPerUnit(int mapMode) {
  // Any other mode gives 0, which Scale takes to mean the mode is not metric.
  switch (mapMode) {
    case kMmLoMetric: return 0.1;
    case kMmHiMetric: return 0.01;
    case kMmLoEnglish: return 0.254;
    case kMmHiEnglish: return 0.0254;
    case kMmTwips: return 25.4 / 1440;
    default: return 0;
  }
}

}  // namespace

// Swaps the lowest and third bytes and sets the top byte to 0xFF, dropping the input's top byte:
// 0x000000FF becomes 0xFFFF0000.
std::uint32_t FromColorRef(std::uint32_t colorRef) {
  return 0xFF000000u | (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

MetafilePlayer::MetafilePlayer(int width, int height) : MetafilePlayer(width, height, PixelRect{0, 0, width, height}) {}

MetafilePlayer::MetafilePlayer(int width, int height, const PixelRect& keep) : canvas_(width, height, keep) {
  // The clip starts as the whole canvas, so IntersectClip can only narrow it from there.
  dc_.clip = canvas_.Whole();
}

void MetafilePlayer::SetOutputTransform(double scaleX, double scaleY, double offsetX, double offsetY) {
  outScaleX_ = scaleX;
  outScaleY_ = scaleY;
  outOffsetX_ = offsetX;
  outOffsetY_ = offsetY;
}

void MetafilePlayer::SetDevicePixelsPerMm(double x, double y) {
  pixelsPerMmX_ = x;
  pixelsPerMmY_ = y;
}

// Device units per logical unit along x and y (after the world transform).
PointF MetafilePlayer::Scale() const {
  const double metric = MillimetresPerUnit(dc_.mapMode);
  // Metric modes scale by their millimetres per unit times device pixels per millimetre, with y
  // negated so that larger logical y lies higher on the canvas: 0.01 mm at 3.78 pixels per mm
  // gives 0.0378 and -0.0378.
  if (metric > 0) return {metric * pixelsPerMmX_, -metric * pixelsPerMmY_};
  if (dc_.mapMode != kMmIsotropic && dc_.mapMode != kMmAnisotropic) return {1, 1};
  // A zero window extent counts as 1 so that the division is defined.
  const double wx = dc_.windowExt.x == 0 ? 1 : dc_.windowExt.x, wy = dc_.windowExt.y == 0 ? 1 : dc_.windowExt.y;
  PointF scale{dc_.viewportExt.x / wx, dc_.viewportExt.y / wy};
  // Isotropic mode uses the smaller magnitude on both axes with each axis keeping its sign:
  // viewport 200×100 over window 100×100 gives 2 and 1, then 1 and 1.
  if (dc_.mapMode == kMmIsotropic) {
    const double common = std::min(std::abs(scale.x), std::abs(scale.y));
    scale = {std::copysign(common, scale.x), std::copysign(common, scale.y)};
  }
  return scale;
}

PointF MetafilePlayer::ToDevice(PointF p) const {
  const auto& w = dc_.world;
  const PointF page{p.x * w[0] + p.y * w[2] + w[4], p.x * w[1] + p.y * w[3] + w[5]};
  const PointF scale = Scale();
  return {(page.x - dc_.windowOrg.x) * scale.x + dc_.viewportOrg.x, (page.y - dc_.windowOrg.y) * scale.y + dc_.viewportOrg.y};
}

PointF MetafilePlayer::ToCanvas(PointF logical) const {
  const PointF d = ToDevice(logical);
  return {d.x * outScaleX_ + outOffsetX_, d.y * outScaleY_ + outOffsetY_};
}

// The two corners are mapped apart and not reordered, so the result may be inverted.
RectF MetafilePlayer::ToCanvas(const RectF& r) const {
  const PointF a = ToCanvas(PointF{r.left, r.top}), b = ToCanvas(PointF{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

double MetafilePlayer::PenWidth() const {
  const PointF scale = Scale();
  // Only the x direction counts: the map mode and output x scales times the length of the world
  // transform's first column. A width-3 pen at scale 2 under the identity world gives 6; a zero
  // width still draws one pixel.
  const double factor = std::abs(scale.x * outScaleX_) * std::hypot(dc_.world[0], dc_.world[1]);
  return std::max(1.0, dc_.pen.size * factor);
}

void MetafilePlayer::SaveDc() {
  if (saved_.size() >= kMaxSavedStates) throw PictureError(messages::kBadMetafile);
  saved_.push_back(dc_);
}

// A negative argument counts back from the newest state (-1 is the last saved), a positive one is
// a 1-based position; out of range does nothing. The stack is cut to the restored entry: with
// three saved, -1 restores the third and leaves two. The canvas keeps its own clip, so it is set
// again.
void MetafilePlayer::RestoreDc(int which) {
  const long long size = static_cast<long long>(saved_.size());
  const long long index = which < 0 ? size + which : which - 1;
  if (index < 0 || index >= size) return;
  dc_ = saved_[static_cast<std::size_t>(index)];
  saved_.resize(static_cast<std::size_t>(index));
  canvas_.SetClip(dc_.clip);
}

void MetafilePlayer::AddObject(const GdiObject& object) {
  // Charged by the table's size, since each call may scan every slot for a free one; a free slot
  // is reused before the table grows.
  canvas_.Spend(static_cast<double>(objects_.size()));  // the search for a free slot
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) {
      objects_[i] = object;
      return;
    }
  }
  SetObject(objects_.size(), object);
}

// The table grows to hold the index, and an object already there is replaced.
void MetafilePlayer::SetObject(std::size_t index, const GdiObject& object) {
  if (index >= kMaxObjects) throw PictureError(messages::kBadMetafile);
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = object;
}

// The object is copied into the state, so deleting it afterwards leaves the selection as it was.
void MetafilePlayer::SelectObject(std::size_t index) {
  if (index >= objects_.size() || !objects_[index]) return;  // selecting nothing changes nothing
  const GdiObject& object = *objects_[index];
  if (object.kind == GdiObject::Kind::Pen) dc_.pen = object;
  if (object.kind == GdiObject::Kind::Brush) dc_.brush = object;
  if (object.kind == GdiObject::Kind::Font) dc_.font = object;
}

// 0 to 4 are solid brushes from white to black, 5 the null brush, 6 and 7 white and black pens, 8
// the null pen, 10 to 17 a font of size 0, which Text draws 16 pixels high; other numbers change
// nothing.
void MetafilePlayer::SelectStockObject(std::uint32_t stock) {
  using Kind = GdiObject::Kind;
  constexpr std::uint32_t kGreys[] = {0xFFFFFFFFu, 0xFFC0C0C0u, 0xFF808080u, 0xFF404040u, 0xFF000000u};
  if (stock <= 4) dc_.brush = {Kind::Brush, false, 0, kGreys[stock]};
  if (stock == 5) dc_.brush = {Kind::Brush, true, 0, 0};
  if (stock == 6) dc_.pen = {Kind::Pen, false, 0, 0xFFFFFFFFu};
  if (stock == 7) dc_.pen = {Kind::Pen, false, 0, 0xFF000000u};
  if (stock == 8) dc_.pen = {Kind::Pen, true, 0, 0};
  if (stock >= 10 && stock <= 17) dc_.font = {Kind::Font, false, 0, 0};
}

// Only the slot empties; copies already selected stay in use.
void MetafilePlayer::DeleteObject(std::size_t index) {
  if (index < objects_.size()) objects_[index].reset();
}

void MetafilePlayer::Fill(const std::vector<Polygon>& polygons) {
  if (!dc_.brush.null) canvas_.FillPolygons(polygons, dc_.brush.colour, dc_.winding);
}

void MetafilePlayer::Stroke(const Polygon& points, bool closed) {
  if (!dc_.pen.null) canvas_.StrokePolyline(points, dc_.pen.colour, PenWidth(), closed);
}

void MetafilePlayer::AddFigure(const Polygon& points, bool closed) { path_.push_back({points, closed}); }

// A closed outline: filled with the brush, then outlined with the pen.
void MetafilePlayer::Shape(const Polygon& logical) {
  Polygon points;
  for (const PointF& p : logical) points.push_back(ToCanvas(p));
  if (recording_) return AddFigure(points, true);
  Fill({points});
  Stroke(points, true);
}

// The current point is kept in logical units; in a path each move starts a new open figure of one
// point.
void MetafilePlayer::MoveTo(PointF p) {
  dc_.current = p;
  if (recording_) AddFigure({ToCanvas(p)}, false);
}

void MetafilePlayer::LineTo(PointF p) {
  // Both ends are mapped with the state as it is now, so a transform changed since the move
  // applies to the start as well.
  const PointF from = ToCanvas(dc_.current), to = ToCanvas(p);
  dc_.current = p;
  if (recording_) {
    // A new figure starts at the previous point when there is none yet or the last one was closed.
    if (path_.empty() || path_.back().closed) AddFigure({from}, false);
    path_.back().points.push_back(to);
    return;
  }
  Stroke({from, to}, false);
}

// Going through MoveTo and LineTo leaves the current point at the last vertex and, in a path,
// makes the points one figure.
void MetafilePlayer::Polyline(const Polygon& logical) {
  if (logical.empty()) return;
  MoveTo(logical[0]);
  for (std::size_t i = 1; i < logical.size(); ++i) LineTo(logical[i]);
}

void MetafilePlayer::PolylineTo(const Polygon& logical) {
  for (const PointF& p : logical) LineTo(p);
}

// Curves are flattened in logical units, before any transform. From the current point, the first
// flattened point is dropped, since PolylineTo draws its first segment from the current point.
void MetafilePlayer::PolyBezier(const Polygon& logical, bool fromCurrent) {
  Polygon points;
  if (fromCurrent) points.push_back(dc_.current);
  points.insert(points.end(), logical.begin(), logical.end());
  const Polygon flat = FlattenBeziers(points);
  if (flat.empty()) return;
  if (fromCurrent) {
    PolylineTo(Polygon(flat.begin() + 1, flat.end()));
  } else {
    Polyline(flat);
  }
}

void MetafilePlayer::Polygons(const std::vector<Polygon>& logical) {
  std::vector<Polygon> polygons;
  for (const Polygon& polygon : logical) {
    Polygon points;
    for (const PointF& p : polygon) points.push_back(ToCanvas(p));
    polygons.push_back(std::move(points));
  }
  if (recording_) {
    for (const Polygon& p : polygons) AddFigure(p, true);
    return;
  }
  // All polygons are filled in one call, so where they overlap the fill rule decides; each is then
  // outlined on its own.
  Fill(polygons);
  for (const Polygon& p : polygons) Stroke(p, true);
}

void MetafilePlayer::Rectangle(const RectF& r) {
  Shape({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
}

void MetafilePlayer::RoundRect(const RectF& r, double cornerWidth, double cornerHeight) {
  // The radii are half the corner size, capped at half the box, so the corners never overlap.
  const double rx = std::min(std::abs(cornerWidth) / 2, std::abs(r.right - r.left) / 2);
  const double ry = std::min(std::abs(cornerHeight) / 2, std::abs(r.bottom - r.top) / 2);
  const double left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const double top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  // The corner ellipse is centred on 0 and cut into four quarters, each shifted to one corner
  // centre; the inclusive bound takes each quarter's end point too, so 64 points give quarters of
  // 17 points.
  const Polygon corner = EllipsePoints({-rx, -ry, rx, ry});
  Polygon points;
  const std::size_t quarter = corner.size() / 4;
  const PointF centres[4] = {{right - rx, bottom - ry}, {left + rx, bottom - ry}, {left + rx, top + ry}, {right - rx, top + ry}};
  for (std::size_t q = 0; q < 4; ++q) {
    for (std::size_t i = q * quarter; i <= (q + 1) * quarter && i < corner.size(); ++i) {
      points.push_back({centres[q].x + corner[i].x, centres[q].y + corner[i].y});
    }
  }
  Shape(points);
}

void MetafilePlayer::Ellipse(const RectF& r) { Shape(EllipsePoints(r)); }

// No font library: each character is drawn as an outlined box in the text colour,
// sized by the selected font, so that the text's place and extent show.
void MetafilePlayer::Text(PointF reference, std::size_t characters, bool useCurrentPosition) {
  if (useCurrentPosition) reference = dc_.current;
  const PointF scale = Scale();
  // The font size in logical units is scaled by the map mode and output y scales; size 0 gives 16
  // pixels, and the height is held between 4 and 4096.
  const double fontHeight = dc_.font.size == 0 ? 16 : std::abs(dc_.font.size * scale.y * outScaleY_);
  const double height = std::max(4.0, std::min(fontHeight, 4096.0));
  const double advance = height * 0.6;
  const PointF origin = ToCanvas(reference);
  const std::size_t count = std::min<std::size_t>(characters, 4096);
  double left = origin.x, top = origin.y;
  const std::uint32_t vertical = dc_.textAlign & kTaBaseline;
  // Baseline text moves up by the ascent taken as 0.8 of the height; bottom text by the whole
  // height.
  if (vertical == kTaBaseline) top -= height * 0.8;
  else if (vertical == kTaBottom) top -= height;
  const std::uint32_t horizontal = dc_.textAlign & kTaCenter;
  // Centred text moves left by half its run: 5 characters 20 pixels high advance 12 each and move
  // 30 left.
  if (horizontal == kTaCenter) left -= advance * static_cast<double>(count) / 2;
  else if (horizontal == kTaRight) left -= advance * static_cast<double>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double x = left + advance * static_cast<double>(i);
    canvas_.StrokePolyline({{x + advance * 0.1, top + height * 0.25}, {x + advance * 0.85, top + height * 0.25},
                            {x + advance * 0.85, top + height * 0.8}, {x + advance * 0.1, top + height * 0.8}},
                           dc_.textColour, 1, true);
  }
}

void MetafilePlayer::DrawBitmap(const Image& image, const RectF& source, const RectF& target) {
  // The source stays in the image's own pixels; only the target is mapped.
  canvas_.DrawImage(image, source, ToCanvas(target));
}

void MetafilePlayer::PatternFill(const RectF& target, std::uint32_t rop) {
  // Only these three raster operations paint; any other draws nothing.
  constexpr std::uint32_t kBlackness = 0x00000042, kWhiteness = 0x00FF0062, kPatCopy = 0x00F00021;
  const RectF r = ToCanvas(target);
  const RectF box{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
  if (rop == kBlackness) canvas_.FillRect(box, 0xFF000000u);
  if (rop == kWhiteness) canvas_.FillRect(box, 0xFFFFFFFFu);
  if (rop == kPatCopy && !dc_.brush.null) canvas_.FillRect(box, dc_.brush.colour);
}

void MetafilePlayer::IntersectClip(const RectF& logical) {
  const RectF r = ToCanvas(logical);
  const RectF box{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
  const RectF& c = dc_.clip;
  // The clip is intersected in canvas pixels, so it holds whatever transform was in force when
  // each rectangle was given.
  dc_.clip = {std::max(c.left, box.left), std::max(c.top, box.top), std::min(c.right, box.right), std::min(c.bottom, box.bottom)};
  canvas_.SetClip(dc_.clip);
}

void MetafilePlayer::BeginPath() {
  // Figures from an earlier path are dropped.
  path_.clear();
  recording_ = true;
}

void MetafilePlayer::CloseFigure() {
  // Closing the last figure makes the next LineTo start a new one.
  if (!path_.empty()) path_.back().closed = true;
}

void MetafilePlayer::FillPath() {
  std::vector<Polygon> polygons;
  // Every figure, open or closed, is filled as a polygon, all of them together.
  for (const Figure& f : path_) polygons.push_back(f.points);
  Fill(polygons);
  path_.clear();
}

void MetafilePlayer::StrokePath() {
  for (const Figure& f : path_) Stroke(f.points, f.closed);
  path_.clear();
}

void MetafilePlayer::StrokeAndFillPath() {
  // FillPath clears the figures, so they are kept and put back for the stroke drawn over the fill.
  const std::vector<Figure> figures = path_;
  FillPath();
  path_ = figures;
  StrokePath();
}

void MetafilePlayer::AbortPath() {
  path_.clear();
  recording_ = false;
}

}  // namespace vor
