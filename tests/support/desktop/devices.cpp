/*
 * Backs the test device hooks with the desktop platform: its devices, the real audio device and
 * one synthesiser built on first use.
 */
#include "tests/support/devices.h"

#include "platform/audio_device.h"
#include "platform/desktop_devices.h"
#include "platform/midi_synth.h"

namespace vor::test {

void InstallDevices() { platform::InstallDesktopDevices(); }

bool HasAudioDevice() { return platform::OpenAudioDevice(); }

void ReleaseAudio() { platform::ShutdownAudio(); }

MidiOutput* Synthesizer(int sampleRate) {
  // A function-local static, built by the first call with that call's rate; any later rate is
  // ignored.
  static platform::MidiSynth synth(sampleRate);
  return &synth;
}

bool SynthesizerHasSoundFont(int sampleRate) {
  return static_cast<platform::MidiSynth*>(Synthesizer(sampleRate))->HasSoundFont();
}

}  // namespace vor::test
