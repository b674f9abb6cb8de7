// The browser's music and sound effects. The music is the player's own sequencer
// driving the General MIDI synthesiser of the page, rendered in the page's audio
// callback, with the desktop's gain and limiter; effects are Web Audio buffers.
#pragma once

#include "media/music_device.h"
#include "media/sound_device.h"

namespace vor::web {

MusicDevice& PageMusic();
SoundDevice& PageSound();

// Called once the page's audio output runs (after the reader's first gesture).
void StartAudio(int sampleRate);
// Fills `frames` interleaved stereo frames for the output.
void RenderAudio(float* out, int frames);

}  // namespace vor::web
