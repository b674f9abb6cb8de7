/*
 * Loads a story picture into a picture control and centres it in an area. LoadPictureFile sizes
 * the control from the picture; ShowCgIn hides the control first, then loads, places and shows it;
 * ShowCg does the same on the engine's own controls.
 */
#include "engine/picture_view.h"

#include "engine/engine_state.h"
#include "media/picture_files.h"

namespace vor {

void LoadPictureFile(PictureControl& control, const std::string& path, const std::optional<ShowArea>& area) {
  std::shared_ptr<Picture> picture = LoadPicture(path, area);
  if (!picture) return;
  // The size is read here because `picture` is moved into the control on the next line.
  const int width = picture->Width(), height = picture->Height();
  control.SetPicture(std::move(picture));
  if (width > 0 && height > 0) {
    control.SetWidth(width);
    control.SetHeight(height);
  }
}

void ShowCgIn(PictureControl& image, const Control& area, const std::string& name) {
  image.SetVisible(false);
  if (name.empty()) return;
  LoadPictureFile(image, "dat\\" + name, ShowArea{area.Width(), area.Height()});
  // C++ division truncates toward zero, as the centring requires.
  image.SetLeft((area.Width() - image.Width()) / 2);
  image.SetTop((area.Height() - image.Height()) / 2);
  image.SetVisible(true);
}

void ShowCg(const std::string& name) {
  // Without both engine controls there is nowhere to show a picture, so the call does nothing.
  if (Engine.PictureImage == nullptr || Engine.PictureArea == nullptr) return;
  ShowCgIn(*Engine.PictureImage, *Engine.PictureArea, name);
}

}  // namespace vor
