// The window as the browser shows it: the controls of the window definition held in
// memory, drawn on the page's canvas, and the pointer's events routed to the engine by
// the front-end core's wiring table.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "frontend/event_wiring.h"
#include "frontend/window_definition.h"
#include "frontend/window_start.h"

namespace vor::web {

class WebControl : public virtual Control {
 public:
  WebControl(const ControlDefinition& definition, WebControl* parent);

  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& bytes) override;
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { Change(visible_, visible); }
  int Left() const override { return left_; }
  int Top() const override { return top_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetLeft(int v) override { Change(left_, v); }
  void SetTop(int v) override { Change(top_, v); }
  void SetWidth(int v) override { Change(width_, v); }
  void SetHeight(int v) override { Change(height_, v); }
  Rgb Color() const override;
  void SetColor(Rgb color) override;
  Rgb FontColor() const override { return fontColor_; }
  void SetFontColor(Rgb color) override { Change(fontColor_, color & 0xFFFFFFu); }
  std::int32_t Tag() const override { return tag_; }
  void SetTag(std::int32_t tag) override { tag_ = tag; }

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  WebControl* Parent() const { return parent_; }
  std::vector<WebControl*>& Children() { return children_; }
  const FontDefinition& Font() const { return font_; }

  // Whether anything drawn has changed since the last frame.
  static bool dirty;

 protected:
  template <typename T>
  void Change(T& field, T value) {
    if (field != value) dirty = true;
    field = value;
  }

 private:
  std::string name_;
  ControlKind kind_;
  WebControl* parent_;
  std::vector<WebControl*> children_;
  FontDefinition font_;
  std::string caption_;
  bool visible_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::optional<Rgb> color_;
  Rgb fontColor_ = 0;
  std::int32_t tag_ = 0;
};

class WebPictureControl : public PictureControl, public WebControl {
 public:
  using WebControl::WebControl;
  std::shared_ptr<Picture> GetPicture() const override { return picture_; }
  void SetPicture(std::shared_ptr<Picture> picture) override;
  // Decodes the picture the first time and hands its pixels to the page; a decoder
  // error is reported once, after the frame.
  void Prepare();
  int ImageId() const { return imageId_; }
  bool HasImage() const { return hasImage_; }
  int ImageLeft() const { return imageLeft_; }
  int ImageTop() const { return imageTop_; }

 private:
  std::shared_ptr<Picture> picture_;
  bool prepared_ = true;
  bool hasImage_ = false;
  int imageId_ = 0;
  int imageLeft_ = 0, imageTop_ = 0;
};

enum class MouseButton { Left, Right };

class WebWindow : public WindowHost {
 public:
  WebWindow();

  Control& ControlNamed(std::string_view name) override;
  PictureControl& PictureNamed(std::string_view name) override;
  void SetClientSize(int width, int height) override;

  void Start();

  // Pointer events at client coordinates; `clicks` counts the presses of a double-click.
  void MouseDown(int x, int y, MouseButton button, int clicks);
  void MouseUp(int x, int y, MouseButton button);
  void MouseMove(int x, int y);
  void ContextMenu(int x, int y);

  // Draws the window when anything in it changed; `force` draws it regardless.
  void Draw(bool force);

  // The name of the topmost shown control at a client point; empty for the window.
  std::string ControlAt(int x, int y);

 private:
  WebControl* Find(std::string_view name) const;
  WebControl* HitTest(WebControl& control, int x, int y);
  void Route(WebControl* control, WindowEvent event);
  void DrawControl(WebControl& control, int originX, int originY);
  void DrawLabel(WebControl& control, int x, int y);
  void DrawButton(WebControl& control, int x, int y);

  std::vector<std::unique_ptr<WebControl>> controls_;
  std::vector<WebControl*> topLevel_;
  std::map<std::string, WebControl*, std::less<>> byName_;
  BoundControls bound_;
  int clientWidth_ = 0, clientHeight_ = 0;
  WebControl* leftPressed_ = nullptr;
};

WebWindow& TheWindow();

}  // namespace vor::web
