// Why a picture file was refused, in words an author can act on: the decoders'
// messages say only that something is wrong, the file's first bytes usually say what.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vor::check {

// `bytes` is the file, `extension` its extension as written (without the dot).
// Empty when the file shows nothing more than the decoder said.
std::optional<std::string> PictureRejectionReason(std::string_view bytes, std::string_view extension);

}  // namespace vor::check
