#include "app/qt_controls.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

#include "app/display_settings.h"
#include "app/error_report.h"
#include "app/label_text.h"
#include "app/trace.h"
#include "app/window_zoom.h"
#include "common/code_page.h"
#include "common/errors.h"

namespace vor {

QColor ToQColor(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (rgb & 0xFFFFFFu))); }

void ScaleToZoom(QPainter& painter) {
  const int zoom = WindowZoom();
  if (zoom == 1) return;
  painter.scale(zoom, zoom);
}

void DrawCaptionText(QPainter& painter, const QFont& plain, const QString& caption, int width,
                     Qt::Alignment horizontal) {
  QFont underlined = plain;
  underlined.setUnderline(true);
  const QFontMetrics metrics(plain);
  int y = 0;
  for (const QString& raw : SplitLabelLines(caption)) {
    const LabelLine line = ApplyAcceleratorPrefix(raw);
    int x = 0;
    if (horizontal & Qt::AlignHCenter) x = (width - metrics.horizontalAdvance(line.text)) / 2;
    // Runs of equal underlining are drawn in one go so that kerning stays as measured.
    qsizetype start = 0;
    while (start < line.text.size()) {
      qsizetype end = start;
      while (end < line.text.size() && line.underlined[static_cast<std::size_t>(end)] ==
                                           line.underlined[static_cast<std::size_t>(start)])
        ++end;
      const QString run = line.text.mid(start, end - start);
      painter.setFont(line.underlined[static_cast<std::size_t>(start)] ? underlined : plain);
      painter.drawText(x, y + metrics.ascent(), run);
      x += metrics.horizontalAdvance(run);
      start = end;
    }
    y += metrics.height();
  }
}

// --- WidgetControl ---

void WidgetControl::SetCaption(const std::string& bytes) {
  caption_ = bytes;
  display_ = QString::fromStdString(SjisToUtf8(bytes));
  ShowCaption();
}

void WidgetControl::SetBounds(const QRect& bounds) {
  bounds_ = bounds;
  ApplyZoom();
}

void WidgetControl::SetLogicalFont(const QFont& font) {
  font_ = font;
  ApplyZoom();
}

// Labels and panels scale their painter instead, so their font stays as defined.
void WidgetControl::ApplyZoom() {
  widget_.setFont(font_);
  widget_.setGeometry(Zoomed(bounds_.x()), Zoomed(bounds_.y()), Zoomed(bounds_.width()), Zoomed(bounds_.height()));
  widget_.update();
}

void WidgetControl::SetVisible(bool visible) {
  visible_ = visible;
  widget_.setVisible(visible);
}

Rgb WidgetControl::Color() const {
  if (color_) return *color_;
  const auto* parent = dynamic_cast<const Control*>(widget_.parentWidget());
  return parent != nullptr ? parent->Color() : 0xFFFFFF;
}

void WidgetControl::SetColor(Rgb color) {
  color_ = color & 0xFFFFFFu;
  widget_.update();
}

void WidgetControl::SetFontColor(Rgb color) {
  fontColor_ = color & 0xFFFFFFu;
  widget_.update();
}

void WidgetControl::OnPress(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  Trace("press", qPrintable(widget_.objectName()));
}

void WidgetControl::OnRelease(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const bool wasPressed = leftPressed_;
  leftPressed_ = false;
  if (wasPressed && widget_.rect().contains(event->position().toPoint()) && handlers.click) handlers.click();
}

void WidgetControl::OnDoubleClick(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  leftPressed_ = false;
  if (handlers.doubleClick) handlers.doubleClick();
}

void WidgetControl::OnMove(QMouseEvent* event) {
  event->accept();
  if (handlers.mouseMove) handlers.mouseMove();
}

void WidgetControl::OnContextMenu(QContextMenuEvent* event) {
  event->accept();
  if (handlers.contextPopup) handlers.contextPopup();
}

// --- PanelWidget ---

PanelWidget::PanelWidget(QWidget* parent, bool loweredBevel)
    : MouseWidget(parent), loweredBevel_(loweredBevel) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(Color()));
  if (!loweredBevel_) return;
  ScaleToZoom(painter);
  const int right = Width() - 1, bottom = Height() - 1;
  painter.setPen(QColor(0xA0, 0xA0, 0xA0));  // button shadow: top and left
  painter.drawLine(0, 0, right, 0);
  painter.drawLine(0, 0, 0, bottom);
  painter.setPen(Qt::white);  // button highlight: bottom and right
  painter.drawLine(0, bottom, right, bottom);
  painter.drawLine(right, 0, right, bottom);
}

// --- LabelWidget ---

LabelWidget::LabelWidget(QWidget* parent, Qt::Alignment horizontal)
    : MouseWidget(parent), horizontal_(horizontal) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  Trace("paint", qPrintable(objectName()));
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(Color()));
  ScaleToZoom(painter);
  painter.setPen(ToQColor(FontColor()));
  DrawCaptionText(painter, font(), DisplayCaption(), Width(), horizontal_);
}

// --- PictureWidget ---

QImage ToQImage(const Image& image, bool transparent) {
  if (image.width <= 0 || image.height <= 0) return {};
  QImage out(image.width, image.height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.PixelAt(x, y);
      row[x] = transparent ? pixel : (0xFF000000u | pixel);
    }
  }
  return out;
}

PictureWidget::PictureWidget(QWidget* parent) : MouseWidget(parent) {
  reportDrawError = [this](const std::exception& e) {
    // Never open a modal box inside a paint: report once the paint is over, with the
    // message already made readable.
    const std::string message = ErrorMessageOf(e);
    QTimer::singleShot(0, this, [message] { ShowErrorReport(Error(message)); });
  };
}

void PictureWidget::SetPicture(std::shared_ptr<Picture> picture) {
  picture_ = std::move(picture);
  image_ = QImage();
  prepared_ = false;
  update();
}

void PictureWidget::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  if (!picture_) return;
  try {
    TakeDrawn(picture_->Draw());
  } catch (const std::exception& e) {
    reportDrawError(e);
    // Later draws raise nothing and hand back what was decoded before the error.
    try {
      TakeDrawn(picture_->Draw());
    } catch (const std::exception&) {
      image_ = QImage();
    }
  }
}

// A picture may hold only the part its area shows; that part is drawn at its place.
void PictureWidget::TakeDrawn(const Image& drawn) {
  image_ = ToQImage(drawn, picture_->Transparent());
  origin_ = QPoint(drawn.left, drawn.top);
}

void PictureWidget::paintEvent(QPaintEvent*) {
  Prepare();
  if (image_.isNull()) return;
  QPainter painter(this);
  ScaleToZoom(painter);
  // At a whole factor every pixel becomes a square block; at a fractional one blocks
  // would differ in size, so the picture is smoothed there, as on request.
  const qreal factor = WindowZoom() * devicePixelRatioF();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, SmoothPictures() || factor != std::floor(factor));
  painter.drawImage(origin_, image_);
}

// --- ButtonWidget ---

void ButtonWidget::ApplyZoom() {
  WidgetControl::ApplyZoom();
  QFont zoomed = LogicalFont();
  if (zoomed.pixelSize() > 0) zoomed.setPixelSize(Zoomed(zoomed.pixelSize()));
  setFont(zoomed);
}

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent), WidgetControl(static_cast<QWidget&>(*this)) {
  // A button that took focus with a click would later answer Space or Enter in the
  // reopened data menu, and save over a slot nobody clicked.
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QPushButton::clicked, this, [this] {
    if (handlers.click) handlers.click();
  });
}

}  // namespace vor
