// The window definition: every control's kind, parent, geometry, colours, font,
// caption and tag, in creation order (a later control lies above an earlier sibling).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/controls.h"

namespace vor {

enum class ControlKind { Panel, BevelledPanel, Label, CentredLabel, Picture, Button };

struct FontDefinition {
  int pixelHeight;
  bool bold;
  Rgb color;
};

struct ControlDefinition {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;  // "window" for the window itself
  int left, top, width, height;
  std::optional<Rgb> color;  // none: the parent's
  FontDefinition font;
  std::string_view captionUtf8;
  std::int32_t tag;
  bool visible;
};

struct WindowFrameDefinition {
  int left, top;              // the frame's top-left corner on the screen
  int clientWidth, clientHeight;
  Rgb color;
  FontDefinition font;
};

inline constexpr Rgb kButtonFace = 0xF0F0F0;
inline constexpr Rgb kWindowText = 0x000000;

const WindowFrameDefinition& WindowFrame();
std::span<const ControlDefinition> ControlDefinitions();

}  // namespace vor
