// In-memory controls: the engine runs on these in tests and in the story checker.
#pragma once

#include "engine/controls.h"

namespace vor {

// Each property is a public field that its getter returns and its setter overwrites with no check,
// so a test can set up or inspect a control directly.
class PlainControl : public virtual Control {
 public:
  std::string caption;
  bool visible = true;
  int left = 0, top = 0, width = 0, height = 0;
  // A new control starts with colour 0xFFFFFF and font colour 0x000000.
  Rgb color = 0xFFFFFF;
  Rgb fontColor = 0x000000;
  std::int32_t tag = 0;

  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& bytes) override { caption = bytes; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  int Left() const override { return left; }
  int Top() const override { return top; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  void SetLeft(int v) override { left = v; }
  void SetTop(int v) override { top = v; }
  void SetWidth(int v) override { width = v; }
  void SetHeight(int v) override { height = v; }
  Rgb Color() const override { return color; }
  void SetColor(Rgb c) override { color = c; }
  Rgb FontColor() const override { return fontColor; }
  void SetFontColor(Rgb c) override { fontColor = c; }
  std::int32_t Tag() const override { return tag; }
  void SetTag(std::int32_t t) override { tag = t; }
};

// Adds a stored picture to the plain control.
class PlainPictureControl : public PictureControl, public PlainControl {
 public:
  std::shared_ptr<Picture> picture;
  // Counts every SetPicture call, including one that passes the same or a null picture, so a test
  // can tell how often a picture was set.
  int repaints = 0;

  std::shared_ptr<Picture> GetPicture() const override { return picture; }
  void SetPicture(std::shared_ptr<Picture> p) override {
    picture = std::move(p);
    ++repaints;
  }
};

}  // namespace vor
