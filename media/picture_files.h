// Pictures by file name: the table of extensions, and the decoder each one selects.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "media/picture.h"

namespace vor {

// The extension of `path` as written, without the dot: the text after the last ".",
// provided no "\" or ":" comes after it. Empty when there is none.
std::string PictureExtension(const std::string& path);

// Reads the picture file at `path` (a story name such as "dat\\a.bmp") and hands it to
// the decoder its extension selects. A missing file gives no picture (null). An unknown
// extension or a file its decoder rejects raises PictureError; a failed read, InOutError.
// With an `area`, the picture will be shown centred in it, and only the part it shows
// is decoded and kept.
std::shared_ptr<Picture> LoadPicture(const std::string& path, const std::optional<ShowArea>& area = std::nullopt);

// Colour depth of the display, measured once at start-up by the window layer; at 8
// bits or fewer JPEG pictures are reduced to a 236-colour palette.
void SetDisplayBitsPerPixel(int bits);
int DisplayBitsPerPixel();

}  // namespace vor
