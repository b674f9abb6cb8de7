#include "platform/sound.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio_device.h"

namespace vor::platform {
namespace {

constexpr int kEffectChannel = 0;

Mix_Chunk* g_chunk = nullptr;
float g_volume = 1.0f;

// The channel's level, within the share of the mix the effects have.
void ApplyVolume() {
  Mix_Volume(kEffectChannel, static_cast<int>(MIX_MAX_VOLUME * kMixHeadroom * g_volume + 0.5f));
}

void StopSound() {
  if (g_chunk) {
    Mix_HaltChannel(kEffectChannel);
    Mix_FreeChunk(g_chunk);
    g_chunk = nullptr;
  }
}

class Mixer : public SoundDevice {
 public:
  bool Play(std::string bytes, bool loop) override {
    StopSound();
    if (!OpenAudioDevice()) return false;
    ApplyVolume();
    // The mixer decodes into a chunk of its own, so the bytes may go afterwards.
    g_chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!g_chunk) return false;
    if (Mix_PlayChannel(kEffectChannel, g_chunk, loop ? -1 : 0) < 0) {
      StopSound();
      return false;
    }
    return true;
  }
  void Stop() override { StopSound(); }
  bool Sounding() override { return g_chunk && Mix_Playing(kEffectChannel) != 0; }
  void SetVolume(float gain) override {
    g_volume = std::clamp(gain, 0.0f, 1.0f);
    // Mix_Volume before the device is open would reach no channel; Play applies it.
    if (g_chunk) ApplyVolume();
  }
};

}  // namespace

SoundDevice& MixerSound() {
  static Mixer mixer;
  return mixer;
}

namespace detail {

void ReleaseSound() { StopSound(); }

}  // namespace detail
}  // namespace vor::platform
