// The window's controls as the engine sees them. The window layer adapts its widgets
// to this; tests and the story checker use the plain in-memory controls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/picture.h"

namespace vor {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

class Control {
 public:
  virtual ~Control() = default;

  // Captions are Shift-JIS bytes, exactly as the script holds them.
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& bytes) = 0;

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetLeft(int left) = 0;
  virtual void SetTop(int top) = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;

  // A label without a colour of its own answers its parent's background colour.
  virtual Rgb Color() const = 0;
  virtual void SetColor(Rgb color) = 0;
  virtual Rgb FontColor() const = 0;
  virtual void SetFontColor(Rgb color) = 0;

  virtual std::int32_t Tag() const = 0;
  virtual void SetTag(std::int32_t tag) = 0;
};

// The picture control: holds one picture and draws it unscaled from its top-left corner.
class PictureControl : public virtual Control {
 public:
  virtual std::shared_ptr<Picture> GetPicture() const = 0;
  // Replaces the picture and schedules a repaint; sizing is the caller's business.
  virtual void SetPicture(std::shared_ptr<Picture> picture) = 0;
};

}  // namespace vor
