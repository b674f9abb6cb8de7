/*
 * Reports no audio device and no synthesizer, and does nothing to install or release devices.
 */
#include "tests/support/devices.h"

namespace vor::test {

void InstallDevices() {}
bool HasAudioDevice() { return false; }
void ReleaseAudio() {}
MidiOutput* Synthesizer(int) { return nullptr; }
bool SynthesizerHasSoundFont(int) { return false; }

}  // namespace vor::test
