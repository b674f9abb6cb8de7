#include "platform/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "media/peak_limiter.h"

namespace vor::platform {
namespace {

constexpr int kSampleRate = 44100;
// A short buffer keeps the gap between a piece's end and its restart small: the
// restart takes effect at the next buffer.
constexpr int kBufferFrames = 512;

// Half a decibel below full scale: the converters behind SDL may overshoot a little
// when they resample.
constexpr float kMixCeiling = 0.944f;
constexpr float kMixReleaseSeconds = 0.3f;

enum class DeviceState { NotTried, Open, Missing };
DeviceState g_state = DeviceState::NotTried;
int g_sampleRate = kSampleRate;
// Only the audio thread touches it while the device is open.
PeakLimiter g_mixLimiter(kSampleRate, kMixCeiling, kMixReleaseSeconds);

// The last step of every buffer, after the music and every effect channel are in.
void FinishMix(void*, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int frames = length / static_cast<int>(2 * sizeof(std::int16_t));
  constexpr int kChunk = 256;
  float scratch[2 * kChunk];
  for (int done = 0; done < frames; done += kChunk) {
    const int chunk = std::min(kChunk, frames - done);
    std::int16_t* at = samples + 2 * done;
    for (int i = 0; i < 2 * chunk; ++i) scratch[i] = at[i] / (32768.0f * kMixHeadroom);
    g_mixLimiter.Process(scratch, chunk);
    for (int i = 0; i < 2 * chunk; ++i)
      at[i] = static_cast<std::int16_t>(std::clamp(scratch[i] * 32768.0f, -32768.0f, 32767.0f));
  }
}

bool TryOpen() {
  // SDL would turn SIGINT and SIGTERM into quit events that nobody here reads, and
  // the player could then no longer be ended by a signal.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // A fixed format (no allowed changes): SDL converts for the hardware, and the music
  // renderer can count on 16-bit stereo.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0) g_sampleRate = frequency;
  Mix_Volume(-1, static_cast<int>(MIX_MAX_VOLUME * kMixHeadroom));
  g_mixLimiter = PeakLimiter(g_sampleRate, kMixCeiling, kMixReleaseSeconds);
  Mix_SetPostMix(FinishMix, nullptr);
  return true;
}

}  // namespace

bool OpenAudioDevice() {
  if (g_state == DeviceState::NotTried) {
    g_state = TryOpen() ? DeviceState::Open : DeviceState::Missing;
    // Registered after the audio modules' own statics exist, so it runs before they
    // are destroyed, while the audio thread could still reach them.
    static const bool registered = std::atexit(ShutdownAudio) == 0;
    (void)registered;
  }
  return g_state == DeviceState::Open;
}

int AudioSampleRate() { return g_state == DeviceState::Open ? g_sampleRate : kSampleRate; }

void ShutdownAudio() {
  if (g_state == DeviceState::Open) {
    Mix_HookMusic(nullptr, nullptr);  // after this the audio thread no longer touches the music
    Mix_HaltChannel(-1);
  }
  detail::ReleaseMusic();
  detail::ReleaseSound();
  if (g_state == DeviceState::Open) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
  }
  g_state = DeviceState::NotTried;
  g_sampleRate = kSampleRate;
}

}  // namespace vor::platform
