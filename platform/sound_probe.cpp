#include "platform/sound_probe.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio_device.h"
#include "common/file_names.h"

namespace vor::platform {
namespace {

// The mixer converts a sound to the device's format while loading it, so a probe needs
// an open device, though never a loudspeaker: unless the user chose a driver, take
// SDL's silent one.
bool MixerReady() {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  return OpenAudioDevice();
}

// Without any device, SDL's own reader still tells a wave file from anything else.
bool IsReadableWave(const std::string& path) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) return false;
  SDL_FreeWAV(buffer);
  return true;
}

}  // namespace

bool SoundFileIsPlayable(std::string_view storyName) {
  if (!FileExists(storyName)) return false;
  const std::string path = ResolveFileName(storyName);
  if (!MixerReady()) return IsReadableWave(path);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return false;
  Mix_FreeChunk(chunk);
  return true;
}

}  // namespace vor::platform
