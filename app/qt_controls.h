// Qt widgets that the engine drives through vor::Control: panels, labels, push
// buttons and the picture control. Captions are kept as the Shift-JIS bytes the
// engine gave them and converted for display here only.
#pragma once

#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "engine/controls.h"

namespace vor {

// Handlers a control can have; an empty one means the event is not wired.
struct ControlHandlers {
  std::function<void()> click;
  std::function<void()> doubleClick;
  std::function<void()> mouseMove;
  std::function<void()> contextPopup;
};

// What every widget control shares: geometry, visibility, tag, colours, caption and
// the mouse events of the wiring table.
class WidgetControl : public virtual Control {
 public:
  explicit WidgetControl(QWidget& widget) : widget_(widget) {}

  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& bytes) override;
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;
  // Geometry in the window's own units, whatever the zoom (see window_zoom.h).
  int Left() const override { return bounds_.x(); }
  int Top() const override { return bounds_.y(); }
  int Width() const override { return bounds_.width(); }
  int Height() const override { return bounds_.height(); }
  void SetLeft(int left) override { SetBounds(bounds_.translated(left - bounds_.x(), 0)); }
  void SetTop(int top) override { SetBounds(bounds_.translated(0, top - bounds_.y())); }
  void SetWidth(int width) override { SetBounds(QRect(bounds_.topLeft(), QSize(width, bounds_.height()))); }
  void SetHeight(int height) override { SetBounds(QRect(bounds_.topLeft(), QSize(bounds_.width(), height))); }
  void SetBounds(const QRect& bounds);
  // The font in the window's units.
  void SetLogicalFont(const QFont& font);
  // Lays the widget out again at the window's zoom.
  virtual void ApplyZoom();
  Rgb Color() const override;
  void SetColor(Rgb color) override;
  Rgb FontColor() const override { return fontColor_; }
  void SetFontColor(Rgb color) override;
  std::int32_t Tag() const override { return tag_; }
  void SetTag(std::int32_t tag) override { tag_ = tag; }

  // A control without a colour of its own shows and answers its parent's.
  void UseParentColor() { color_.reset(); }
  ControlHandlers handlers;
  // The caption as display text.
  QString DisplayCaption() const { return display_; }

 protected:
  const QFont& LogicalFont() const { return font_; }
  // Shows a new caption; labels repaint, buttons take it as their text.
  virtual void ShowCaption() { widget_.update(); }

  // Mouse routing shared by the widgets: a click is a press and a release over the
  // same control; the second press of a double-click goes to the double-click handler
  // and its release reports nothing.
  void OnPress(QMouseEvent* event);
  void OnRelease(QMouseEvent* event);
  void OnDoubleClick(QMouseEvent* event);
  void OnMove(QMouseEvent* event);
  void OnContextMenu(QContextMenuEvent* event);

 private:
  QWidget& widget_;
  QRect bounds_;
  QFont font_;
  std::string caption_;
  QString display_;
  bool visible_ = true;
  std::optional<Rgb> color_ = 0xFFFFFF;
  Rgb fontColor_ = 0x000000;
  std::int32_t tag_ = 0;
  bool leftPressed_ = false;
};

QColor ToQColor(Rgb rgb);

// Draws in the window's own units at the window's zoom: the painter scales, so text
// and lines come out at the real resolution.
void ScaleToZoom(QPainter& painter);

// A caption as labels draw it, in the window's units: "\r\n" breaks lines, "&" marks
// the next character, each line from the left or centred in `width`.
void DrawCaptionText(QPainter& painter, const QFont& font, const QString& caption, int width,
                     Qt::Alignment horizontal);

// A plain widget whose mouse events go to its control's handlers.
class MouseWidget : public QWidget, public WidgetControl {
 public:
  explicit MouseWidget(QWidget* parent) : QWidget(parent), WidgetControl(static_cast<QWidget&>(*this)) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override { OnPress(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { OnRelease(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { OnDoubleClick(e); }
  void mouseMoveEvent(QMouseEvent* e) override { OnMove(e); }
  void contextMenuEvent(QContextMenuEvent* e) override { OnContextMenu(e); }
};

// A panel: background in its colour, optionally a lowered outer bevel.
class PanelWidget : public MouseWidget {
 public:
  PanelWidget(QWidget* parent, bool loweredBevel);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool loweredBevel_;
};

// An opaque label that draws its caption itself, so that "&" prefixes, "\r\n" breaks
// and its background come out exactly.
class LabelWidget : public MouseWidget {
 public:
  LabelWidget(QWidget* parent, Qt::Alignment horizontal);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Alignment horizontal_;
};

// The picture control: draws its picture unscaled from its top-left corner and leaves
// the rest to its parent.
class PictureWidget : public MouseWidget, public PictureControl {
 public:
  explicit PictureWidget(QWidget* parent);

  std::shared_ptr<Picture> GetPicture() const override { return picture_; }
  void SetPicture(std::shared_ptr<Picture> picture) override;

  // How a failed first draw is reported; by default the standard error report, later.
  std::function<void(const std::exception&)> reportDrawError;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Prepare();
  void TakeDrawn(const Image& drawn);
  std::shared_ptr<Picture> picture_;
  QImage image_;
  QPoint origin_;
  bool prepared_ = false;
};

// A push button: clicks and right clicks; never the keyboard's focus.
class ButtonWidget : public QPushButton, public WidgetControl {
 public:
  explicit ButtonWidget(QWidget* parent);
  // The toolkit's style draws the button; at a zoom it gets a font as much larger.
  void ApplyZoom() override;

 protected:
  void ShowCaption() override { setText(DisplayCaption()); }
  void contextMenuEvent(QContextMenuEvent* e) override { OnContextMenu(e); }
};

// The picture's pixels as a QImage: palettes expanded, alpha kept for transparent ones.
QImage ToQImage(const Image& image, bool transparent);

}  // namespace vor
