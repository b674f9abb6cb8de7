// Puts the desktop's files, music and sound effects behind the player's device
// interfaces; each desktop program does so first thing.
#pragma once

namespace vor::platform {

void InstallDesktopDevices();

}  // namespace vor::platform
