// The devices the tests run on: the desktop's own files, synthesiser and mixer where
// the build has them, else the portable file system and devices that only keep time.
#pragma once

#include "media/midi_sequencer.h"
#include "media/music_device.h"
#include "media/sound_device.h"

namespace vor::test {

// Installs them; every test program's main does so first.
void InstallDevices();
// Whether sound effects can sound (opening the audio device, SDL's dummy one included).
bool HasAudioDevice();
// Lets go of the audio device, so that the next test opens it afresh.
void ReleaseAudio();
// One General MIDI synthesiser for the whole program, as the player has one per run;
// null where the build has none.
MidiOutput* Synthesizer(int sampleRate);
bool SynthesizerHasSoundFont(int sampleRate);

}  // namespace vor::test
