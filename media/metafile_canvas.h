// The small software rasteriser that metafiles are played onto: filled polygons,
// stroked lines, scaled bitmaps and placeholder text, all clipped to the canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "media/picture.h"

namespace vor {

struct PointF {
  double x = 0;
  double y = 0;
};

using Polygon = std::vector<PointF>;

struct RectF {
  double left = 0, top = 0, right = 0, bottom = 0;
};

class Canvas {
 public:
  // A transparent canvas; the size has been checked against the limits.
  Canvas(int width, int height);
  // A canvas of width × height of which only the pixels of `keep` are held and drawn:
  // the rest would never be seen.
  Canvas(int width, int height, const PixelRect& keep);

  // Only pixels inside `clip` (device pixels) are drawn; SetClip with the whole canvas
  // lifts it. Pixels outside the kept part are never drawn either.
  void SetClip(const RectF& clip);
  const RectF& Clip() const { return clip_; }
  RectF Whole() const;

  // Fills the polygons together, by the winding rule (`winding`) or the even-odd rule.
  void FillPolygons(const std::vector<Polygon>& polygons, std::uint32_t colour, bool winding);
  // Strokes `points` with a pen `width` pixels wide; `closed` joins the last to the first.
  void StrokePolyline(const Polygon& points, std::uint32_t colour, double width, bool closed);
  // Draws `image` scaled into `target` (a flipped target mirrors it); `source` is the
  // part of the image, in its pixels, to draw.
  void DrawImage(const Image& image, const RectF& source, const RectF& target);
  void FillRect(const RectF& rect, std::uint32_t colour);

  Image TakeImage() { return std::move(image_); }

  // Counts `units` of work against the playback's budget; past it the metafile is
  // refused, so that no file can keep the player busy for long.
  void Spend(double units);

 private:
  void Plot(int x, int y, std::uint32_t colour);
  void HorizontalSpan(int y, double fromX, double toX, std::uint32_t colour);
  void ThinLine(PointF a, PointF b, std::uint32_t colour);
  void ThickSegment(PointF a, PointF b, std::uint32_t colour, double width);
  bool Inside(int x, int y) const;
  std::uint32_t& At(int x, int y);  // (x, y) inside the kept part

  int width_;
  int height_;
  Image image_;  // the kept part, placed by image_.left/top
  RectF kept_;
  // In the canvas's own pixels, whatever is kept: lines are stepped along their part
  // inside it, so that a kept pixel is drawn as on a whole canvas.
  RectF clip_;
  double spent_ = 0;
};

// The points of an ellipse inscribed in `box`, enough of them for a smooth outline.
Polygon EllipsePoints(const RectF& box);
// Cubic Bézier curves (start, then three points per curve) flattened to a polyline.
Polygon FlattenBeziers(const Polygon& points);

}  // namespace vor
