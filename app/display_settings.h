// How the reader likes the window shown, kept with the zoom in the user's configuration
// ($XDG_CONFIG_HOME/v_or/v_or.conf): full screen or not, and whether pictures are
// smoothed when enlarged instead of drawn as blocks of whole pixels.
#pragma once

namespace vor {

bool StoredFullScreen();
void StoreFullScreen(bool fullScreen);

// Read from the configuration once, then kept; false unless set.
bool SmoothPictures();
// Takes effect at the next paint and is remembered.
void SetSmoothPictures(bool smooth);

}  // namespace vor
