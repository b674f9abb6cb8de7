// The picture area: "#Cg" shows a picture file centred in it.
#pragma once

#include <optional>
#include <string>

#include "engine/controls.h"

namespace vor {

// Loads the picture file at `path` (a story name such as "dat\\a.bmp") into `control`.
// A missing file changes nothing; an unknown extension or a file its decoder rejects
// raises PictureError and leaves the control as it was. A new picture whose width and
// height are both above 0 gives the control its size. With an `area`, the picture will
// be shown centred in it, and only the part it shows is decoded.
void LoadPictureFile(PictureControl& control, const std::string& path,
                     const std::optional<ShowArea>& area = std::nullopt);

// Hides the picture, loads "dat\" + name, centres it in the picture area and shows it.
// An empty name only hides it.
void ShowCg(const std::string& name);

// ShowCg on a given picture control and area (ShowCg passes the engine's PictureImage and
// PictureArea).
void ShowCgIn(PictureControl& image, const Control& area, const std::string& name);

}  // namespace vor
