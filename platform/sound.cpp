#include "platform/sound.h"

#include <SDL_mixer.h>

#include "platform/audio_device.h"
#include "platform/file_names.h"

namespace vor::platform {
namespace {

constexpr int kEffectChannel = 0;

Mix_Chunk* g_chunk = nullptr;
std::string g_name;

void StopSound() {
  if (g_chunk) {
    Mix_HaltChannel(kEffectChannel);
    Mix_FreeChunk(g_chunk);
    g_chunk = nullptr;
  }
  g_name.clear();
}

}  // namespace

bool sndPlaySoundA(const char* name, unsigned flags) {
  StopSound();
  if (!name || !*name || !OpenAudioDevice()) return false;
  g_chunk = Mix_LoadWAV(ResolveFileName(name).c_str());
  if (!g_chunk) return false;
  const int loops = (flags & SND_LOOP) ? -1 : 0;
  if (Mix_PlayChannel(kEffectChannel, g_chunk, loops) < 0) {
    StopSound();
    return false;
  }
  g_name = name;
  return true;
}

bool SoundIsPlaying() { return g_chunk && Mix_Playing(kEffectChannel) != 0; }

std::string SoundPlayingName() { return SoundIsPlaying() ? g_name : std::string(); }

namespace detail {

void ReleaseSound() { StopSound(); }

}  // namespace detail
}  // namespace vor::platform
