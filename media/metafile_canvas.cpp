/*
 * Rasterizes drawing onto an image that may hold only part of the canvas: canvas coordinates are
 * offset by the kept part's corner, and every write is limited to both the clip and the kept
 * rectangle. Polygons are filled by scanline with even-odd or nonzero winding, thin lines are
 * stepped pixel by pixel after clipping, thick lines and rectangles become filled polygons, and
 * images are scaled by nearest sample. Each drawing call first charges the pixels or crossing
 * tests it will make to one running total, and passing the budget raises the bad-metafile error.
 */
#include "media/metafile_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/errors.h"
#include "media/image_limits.h"
#include "media/picture_messages.h"

namespace vor {
namespace {

// Work a metafile may spend on the canvas, in pixels touched and edges crossed: far
// above what any drawing of the picture area's size needs, yet a file that asks for
// more plays for a few seconds at most before it is refused.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr double kWorkBudget = 2e7;  // the fuzzers' runs stay quick
#else
// Spend compares the running total of every charge made on this canvas against this figure.
constexpr double kWorkBudget = 1.5e9;
#endif

// `value` as a pixel coordinate within [low, high]; NaN counts as `low`. Casting a
// double beyond int's range is undefined, so every coordinate passes through here.
int ClampToInt(double value, double low, double high) {
  // Written as !(value > low) so NaN, which fails every comparison, lands on low: with [0, 100],
  // NaN gives 0, 1e300 gives 100, and 42.7 truncates to 42.
  if (!(value > low)) return static_cast<int>(low);
  if (value > high) return static_cast<int>(high);
  return static_cast<int>(value);
}

// An edge kept top to bottom (y0 < y1); direction is +1 when the polygon ran downward along it and
// -1 when upward, the sign the winding rule sums.
struct Edge {
  double x0, y0, x1, y1;
  int direction;
};

std::vector<Edge> EdgesOf(const std::vector<Polygon>& polygons) {
  std::vector<Edge> edges;
  for (const Polygon& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      // The modulo joins each polygon's last point back to its first.
      const PointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      // Far-off points may be finite while their differences are not; such an edge
      // has no crossing that could be sorted.
      if (a.y == b.y || !std::isfinite(b.x - a.x) || !std::isfinite(b.y - a.y)) continue;
      // Horizontal edges were dropped above: a row centre never crosses one, and the crossing
      // formula would divide by zero.
      edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
    }
  }
  return edges;
}

}  // namespace

Canvas::Canvas(int width, int height) : Canvas(width, height, PixelRect{0, 0, width, height}) {}

// The image has keep's size, starts all 0 and sits at keep's corner, so At can translate canvas
// coordinates into it.
Canvas::Canvas(int width, int height, const PixelRect& keep)
    : width_(width), height_(height), image_(MakeImage(keep.width, keep.height, 0)) {
  image_.left = keep.left;
  image_.top = keep.top;
  kept_ = {static_cast<double>(keep.left), static_cast<double>(keep.top), static_cast<double>(keep.Right()),
           static_cast<double>(keep.Bottom())};
  // The clip starts as the whole canvas, not the kept part; the drawing code tests both.
  clip_ = Whole();
}

RectF Canvas::Whole() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

void Canvas::SetClip(const RectF& clip) {
  // Within the canvas, so that every clipped coordinate is a valid pixel coordinate.
  const auto within = [](double value, int high) { return value > 0 ? std::min(value, static_cast<double>(high)) : 0.0; };
  // Each side is clamped to [0, width] or [0, height], NaN becoming 0; a clip whose right lies
  // left of its left simply lets nothing through.
  clip_ = {within(clip.left, width_), within(clip.top, height_), within(clip.right, width_), within(clip.bottom, height_)};
}

std::uint32_t& Canvas::At(int x, int y) {
  // Row y - top, column x - left of the kept image; At does no bounds test, so Plot checks Inside
  // and HorizontalSpan clamps before calling it.
  return image_.pixels[static_cast<std::size_t>(y - image_.top) * static_cast<std::size_t>(image_.width) +
                       static_cast<std::size_t>(x - image_.left)];
}

bool Canvas::Inside(int x, int y) const {
  return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom && x >= kept_.left &&
         x < kept_.right && y >= kept_.top && y < kept_.bottom;
}

void Canvas::Spend(double units) {
  spent_ += units;
  // The negated comparison also fails on a NaN charge.
  if (!(spent_ <= kWorkBudget)) throw PictureError(messages::kBadMetafile);
}

void Canvas::Plot(int x, int y, std::uint32_t colour) {
  if (Inside(x, y)) At(x, y) = colour;
}

void Canvas::HorizontalSpan(int y, double fromX, double toX, std::uint32_t colour) {
  if (y < clip_.top || y >= clip_.bottom || y < kept_.top || y >= kept_.bottom) return;
  // Pixels whose centres lie inside [fromX, toX).
  const double left = std::max(clip_.left, kept_.left), right = std::min(clip_.right, kept_.right);
  // Example: fromX 2.3 and toX 5.6 give first 2 and last 6, so pixels 2 to 5, whose centres 2.5 to
  // 5.5 lie in [2.3, 5.6). Clamping to the columns both clip and kept part allow keeps the fill
  // inside one image row.
  const int first = ClampToInt(std::ceil(fromX - 0.5), left, right);
  const int last = ClampToInt(std::ceil(toX - 0.5), left, right);
  if (first >= last) return;
  Spend(last - first);
  std::fill(&At(first, y), &At(first, y) + (last - first), colour);
}

void Canvas::FillPolygons(const std::vector<Polygon>& polygons, std::uint32_t colour, bool winding) {
  const std::vector<Edge> edges = EdgesOf(polygons);
  if (edges.empty()) return;
  // The polygon's vertical extent, widened to whole rows and cut to the rows both clip and kept
  // part allow.
  double top = edges[0].y0, bottom = edges[0].y1;
  for (const Edge& e : edges) {
    top = std::min(top, e.y0);
    bottom = std::max(bottom, e.y1);
  }
  const double rowsFrom = std::max(clip_.top, kept_.top), rowsTo = std::min(clip_.bottom, kept_.bottom);
  const int firstRow = ClampToInt(std::floor(top), rowsFrom, rowsTo);
  const int lastRow = ClampToInt(std::ceil(bottom), rowsFrom, rowsTo);
  if (firstRow >= lastRow) return;
  // Charged up front as rows × edges, the crossing tests the loop will make, so a huge polygon
  // fails before any work.
  Spend(static_cast<double>(lastRow - firstRow) * static_cast<double>(edges.size()));
  std::vector<std::pair<double, int>> crossings;
  for (int y = firstRow; y < lastRow; ++y) {
    // Each row is sampled at its centre, and an edge counts when y0 ≤ cy < y1; the half-open test
    // crosses a vertex shared by two edges once.
    const double cy = y + 0.5;
    crossings.clear();
    for (const Edge& e : edges) {
      if (cy < e.y0 || cy >= e.y1) continue;
      crossings.emplace_back(e.x0 + (cy - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0), e.direction);
    }
    std::sort(crossings.begin(), crossings.end());
    int count = 0;
    // Between neighbouring crossings the running count decides. Two clockwise squares, one inside
    // the other, give directions -1, -1, +1, +1 along a row: winding counts -1, -2, -1 fill all
    // three gaps, while even-odd counts 1, 2, 3 leave the middle one as a hole.
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += winding ? crossings[i].second : 1;
      const bool inside = winding ? count != 0 : count % 2 != 0;
      if (inside) HorizontalSpan(y, crossings[i].first, crossings[i + 1].first, colour);
    }
  }
}

void Canvas::ThinLine(PointF a, PointF b, std::uint32_t colour) {
  // Cut the segment to the clip first (Liang-Barsky), so that a far-off line costs
  // nothing.
  double t0 = 0, t1 = 1;
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double p[4] = {-ex, ex, -ey, ey};
  // The box tested is the clip widened by one pixel each side; each pair p, q is one boundary test
  // t·p ≤ q.
  const double q[4] = {a.x - (clip_.left - 1), clip_.right + 1 - a.x, a.y - (clip_.top - 1), clip_.bottom + 1 - a.y};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to a boundary lies wholly outside it when q < 0 and is not drawn;
    // otherwise that boundary does not limit it.
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double t = q[i] / p[i];
    // p < 0 enters across that boundary and raises t0; p > 0 leaves across it and lowers t1.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  // t0 > t1 means the segment misses the box; a non-finite sum means the endpoints were beyond the
  // arithmetic.
  if (t0 > t1 || !std::isfinite(t0 + t1)) return;
  // A steep line far longer than the clip lands inside it only up to rounding, which for
  // such a length can be far beyond any pixel; the clip's border is where it belongs.
  const auto clamped = [this](double x, double y) {
    return PointF{std::min(std::max(x, clip_.left - 1), clip_.right + 1),
                  std::min(std::max(y, clip_.top - 1), clip_.bottom + 1)};
  };
  // b must be cut first: both cuts use the original a, which the next line overwrites.
  b = clamped(a.x + ex * t1, a.y + ey * t1);
  a = clamped(a.x + ex * t0, a.y + ey * t0);
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The longer axis sets the step count, so each step moves at most one pixel per axis: (0,0) to
  // (10,3) takes 10 steps and plots 11 points.
  const double steps = std::ceil(std::max(std::abs(dx), std::abs(dy)));
  // The cap also keeps the int cast in the loop in range.
  if (!std::isfinite(steps) || steps > 1e6) return;
  Spend(steps + 1);
  for (int i = 0; i <= static_cast<int>(steps); ++i) {
    const double t = steps == 0 ? 0 : i / steps;
    // floor picks the pixel holding each sample point; Plot drops those outside the clip or kept
    // part.
    Plot(static_cast<int>(std::floor(a.x + dx * t)), static_cast<int>(std::floor(a.y + dy * t)), colour);
  }
}

void Canvas::ThickSegment(PointF a, PointF b, std::uint32_t colour, double width) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  const double half = width / 2;
  std::vector<Polygon> shapes;
  if (length > 0) {
    // The unit normal scaled to half the width: (0,0) to (10,0) at width 4 gives normal (0,2) and
    // corners (0,2), (10,2), (10,-2), (0,-2).
    const double nx = -dy / length * half, ny = dx / length * half;
    shapes.push_back({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
  }
  // A round disc at b; for a zero-length segment it is the whole stroke.
  shapes.push_back(EllipsePoints({b.x - half, b.y - half, b.x + half, b.y + half}));
  // Winding rule, so the overlap of rectangle and disc stays filled instead of cancelling as
  // even-odd would make it.
  FillPolygons(shapes, colour, true);
}

void Canvas::StrokePolyline(const Polygon& points, std::uint32_t colour, double width, bool closed) {
  if (points.empty()) return;
  // Under 1.5 pixels a stroke is a stepped one-pixel line; wider ones are filled shapes.
  const bool thin = width < 1.5;
  auto segment = [&](PointF a, PointF b) { thin ? ThinLine(a, b, colour) : ThickSegment(a, b, colour, width); };
  // A lone point is a zero-length segment: one pixel when thin, a disc when thick.
  if (points.size() == 1) segment(points[0], points[0]);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) segment(points[i], points[i + 1]);
  // Two points are not closed, since the closing segment would retrace the only one.
  if (closed && points.size() > 2) segment(points.back(), points.front());
}

void Canvas::FillRect(const RectF& rect, std::uint32_t colour) {
  FillPolygons({{{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}},
               colour, false);
}

void Canvas::DrawImage(const Image& image, const RectF& source, const RectF& target) {
  if (image.width == 0 || image.height == 0) return;
  // A negative width or height mirrors the image: u and v still start at 0 on the target's left
  // and top edges.
  const double width = target.right - target.left, height = target.bottom - target.top;
  if (width == 0 || height == 0 || !std::isfinite(width + height)) return;
  const double left = std::max(clip_.left, kept_.left), right = std::min(clip_.right, kept_.right);
  const double top = std::max(clip_.top, kept_.top), bottom = std::min(clip_.bottom, kept_.bottom);
  const int x0 = ClampToInt(std::floor(std::min(target.left, target.right)), left, right);
  const int x1 = ClampToInt(std::ceil(std::max(target.left, target.right)), left, right);
  const int y0 = ClampToInt(std::floor(std::min(target.top, target.bottom)), top, bottom);
  const int y1 = ClampToInt(std::ceil(std::max(target.top, target.bottom)), top, bottom);
  if (x0 >= x1 || y0 >= y1) return;
  // Charged as the target's area in pixels after clipping.
  Spend(static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0));
  for (int y = y0; y < y1; ++y) {
    const double v = (y + 0.5 - target.top) / height;
    if (v < 0 || v >= 1) continue;
    // Clamped to [-1, image.height] so the cast is defined; the two end values are rejected as
    // outside the source.
    const int sy = ClampToInt(std::floor(source.top + v * (source.bottom - source.top)), -1, image.height);
    if (sy < 0 || sy >= image.height) continue;
    for (int x = x0; x < x1; ++x) {
      const double u = (x + 0.5 - target.left) / width;
      if (u < 0 || u >= 1) continue;
      const int sx = ClampToInt(std::floor(source.left + u * (source.right - source.left)), -1, image.width);
      // The nearest source sample, drawn with its alpha forced to 0xFF.
      if (sx >= 0 && sx < image.width) Plot(x, y, image.PixelAt(sx, sy) | 0xFF000000u);
    }
  }
}

Polygon EllipsePoints(const RectF& box) {
  const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  const double rx = std::abs(box.right - box.left) / 2, ry = std::abs(box.bottom - box.top) / 2;
  const double perimeter = 2 * std::numbers::pi * std::max(rx, ry);
  // About one point per two pixels of circumference of the larger radius, kept within 16 to 1024:
  // radius 10 gives 31 points, radius 1000 hits 1024, a non-finite size gives 16.
  const int count = static_cast<int>(std::clamp(std::isfinite(perimeter) ? perimeter / 2 : 0.0, 16.0, 1024.0));
  Polygon points;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return points;
}

Polygon FlattenBeziers(const Polygon& points) {
  Polygon out;
  if (points.empty()) return out;
  out.push_back(points[0]);
  constexpr int kSteps = 16;
  // After the first point they come in threes, two control points and an end point; 1 + 3n points
  // make n curves, and an incomplete trailing group is dropped.
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
    // Each curve starts at the last point emitted, which is exactly the previous end, since s = 16
    // gives t 1 and u 0.
    const PointF p0 = out.back(), p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
    for (int s = 1; s <= kSteps; ++s) {
      const double t = static_cast<double>(s) / kSteps, u = 1 - t;
      out.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                     u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
    }
  }
  return out;
}

}  // namespace vor
