// The device context that metafile records act on: pens, brushes and fonts in an
// object table, the coordinate mapping, saved states, paths, and the drawing calls,
// all in the metafile's logical coordinates. The WMF and EMF readers drive it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "media/metafile_canvas.h"

namespace vor {

// COLORREF (0x00BBGGRR) to an opaque 0xFFRRGGBB.
std::uint32_t FromColorRef(std::uint32_t colorRef);

enum MapMode { kMmText = 1, kMmLoMetric, kMmHiMetric, kMmLoEnglish, kMmHiEnglish, kMmTwips, kMmIsotropic, kMmAnisotropic };

struct GdiObject {
  enum class Kind { Pen, Brush, Font, Other } kind = Kind::Other;
  bool null = false;          // a null pen or brush draws nothing
  double size = 0;            // pen width or font height, logical units
  std::uint32_t colour = 0;   // 0xFFRRGGBB
};

struct DcState {
  GdiObject pen{GdiObject::Kind::Pen, false, 0, 0xFF000000u};
  GdiObject brush{GdiObject::Kind::Brush, false, 0, 0xFFFFFFFFu};
  GdiObject font{GdiObject::Kind::Font, false, 0, 0};
  std::uint32_t textColour = 0xFF000000u;
  std::uint32_t textAlign = 0;
  bool winding = false;
  int mapMode = kMmText;
  PointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
  std::array<double, 6> world{1, 0, 0, 1, 0, 0};  // eM11 eM12 eM21 eM22 eDx eDy
  PointF current{0, 0};
  RectF clip{};
};

class MetafilePlayer {
 public:
  MetafilePlayer(int width, int height);
  // Plays onto a width × height canvas of which only `keep` is held.
  MetafilePlayer(int width, int height, const PixelRect& keep);

  DcState& Dc() { return dc_; }
  // Device pixels of the metafile's device to canvas pixels; and, for the metric
  // mapping modes, the device's pixels per millimetre.
  void SetOutputTransform(double scaleX, double scaleY, double offsetX, double offsetY);
  void SetDevicePixelsPerMm(double x, double y);

  PointF ToCanvas(PointF logical) const;
  RectF ToCanvas(const RectF& logical) const;

  void SaveDc();
  void RestoreDc(int which);  // negative: relative to the newest saved state

  // WMF object table: the lowest free slot. EMF: the index the record names.
  void AddObject(const GdiObject& object);
  void SetObject(std::size_t index, const GdiObject& object);
  void SelectObject(std::size_t index);
  void SelectStockObject(std::uint32_t stock);
  void DeleteObject(std::size_t index);

  void MoveTo(PointF p);
  void LineTo(PointF p);
  void Polyline(const Polygon& points);
  void PolylineTo(const Polygon& points);
  void PolyBezier(const Polygon& points, bool fromCurrent);
  void Polygons(const std::vector<Polygon>& polygons);
  void Rectangle(const RectF& rect);
  void RoundRect(const RectF& rect, double cornerWidth, double cornerHeight);
  void Ellipse(const RectF& rect);
  void Text(PointF reference, std::size_t characters, bool useCurrentPosition);
  void DrawBitmap(const Image& image, const RectF& source, const RectF& target);
  void PatternFill(const RectF& target, std::uint32_t rop);
  void IntersectClip(const RectF& logical);

  void BeginPath();
  void EndPath() { recording_ = false; }
  void CloseFigure();
  void FillPath();
  void StrokePath();
  void StrokeAndFillPath();
  void AbortPath();

  Image Finish() { return canvas_.TakeImage(); }
  // Work done outside the canvas, counted against the same budget.
  void Spend(double units) { canvas_.Spend(units); }

 private:
  PointF ToDevice(PointF logical) const;
  PointF Scale() const;
  double PenWidth() const;
  void Fill(const std::vector<Polygon>& canvasPolygons);
  void Stroke(const Polygon& canvasPoints, bool closed);
  void Shape(const Polygon& logical);
  void AddFigure(const Polygon& canvasPoints, bool closed);

  Canvas canvas_;
  DcState dc_;
  std::vector<DcState> saved_;
  std::vector<std::optional<GdiObject>> objects_;
  double outScaleX_ = 1, outScaleY_ = 1, outOffsetX_ = 0, outOffsetY_ = 0;
  double pixelsPerMmX_ = 96 / 25.4, pixelsPerMmY_ = 96 / 25.4;

  struct Figure {
    Polygon points;
    bool closed = false;
  };
  bool recording_ = false;
  std::vector<Figure> path_;
};

}  // namespace vor
