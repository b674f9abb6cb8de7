// The desktop's sound effects: SDL2_mixer on the player's one audio device.
#pragma once

#include "media/sound_device.h"

namespace vor::platform {

SoundDevice& MixerSound();

}  // namespace vor::platform
