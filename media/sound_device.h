// The one typed way to the device that plays wave sound effects. The host installs the
// one that sounds (the desktop's mixer, a browser's Web Audio); without one, effects
// are silent.
#pragma once

#include <string>

namespace vor {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Cuts off what plays and starts the wave file held in `bytes`, once or round and
  // round; false when the bytes are no sound the device can play, or there is no device.
  virtual bool Play(std::string bytes, bool loop) = 0;
  virtual void Stop() = 0;
  // Whether a sound is audible now.
  virtual bool Sounding() = 0;
  // The reader's effects level, 0 (silent) to 1 (as recorded), for what plays now and
  // every later sound. A device without levels ignores it.
  virtual void SetVolume(float /*gain*/) {}
};

SoundDevice& Sound();
// Kept by reference: the host's device lives as long as the program.
void UseSoundDevice(SoundDevice& device);

}  // namespace vor
