// Built without the toolkit: widths are not measured and the width checks stay quiet.
#include "check/text_width.h"

namespace vor::check {

std::optional<int> TextWidth(std::string_view, window::Font) { return std::nullopt; }

}  // namespace vor::check
