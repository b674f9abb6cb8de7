// The desktop's music: the General MIDI synthesiser rendering into the audio device's
// stream, driven by the device's callback. Without an audio device, a piece keeps time
// against the wall clock instead, so that it still comes to an end.
#pragma once

#include "media/music_device.h"

namespace vor::platform {

MusicDevice& SynthesizerMusic();

}  // namespace vor::platform
