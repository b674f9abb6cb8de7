// The reader's preferences in the user's configuration, the file the window's zoom is
// kept in ("v_or/v_or.conf" in the XDG configuration folder); other keys there are left
// as they are.
#pragma once

#include "frontend/preferences.h"

namespace vor {

// The stored preferences, each missing or unreadable value at its default.
Preferences StoredPreferences();
void StorePreferences(const Preferences& preferences);

// The key under which the choice of smooth or crisp pictures is kept, for whatever
// draws the pictures.
inline constexpr const char* kSmoothPicturesKey = "window/smoothPictures";

}  // namespace vor
