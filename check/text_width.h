// How wide a line of text is drawn in the window's fonts, in pixels.
#pragma once

#include <optional>
#include <string_view>

#include "frontend/window_metrics.h"

namespace vor::check {

// The advance of `utf8` (one line, accelerator prefixes already applied) in `font`,
// measured as the window's labels measure it; empty when this build cannot measure.
std::optional<int> TextWidth(std::string_view utf8, window::Font font);

}  // namespace vor::check
