/*
 * Installs the desktop's POSIX files, synthesiser music and mixer sound effects as the player's
 * devices.
 */
#include "platform/desktop_devices.h"

#include "common/file_system.h"
#include "platform/music_player.h"
#include "platform/posix_file_system.h"
#include "platform/sound.h"

namespace vor::platform {

void InstallDesktopDevices() {
  UseFileSystem(PosixFileSystem());
  UseMusicDevice(SynthesizerMusic());
  UseSoundDevice(MixerSound());
}

}  // namespace vor::platform
