#include "platform/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

namespace vor::platform {
namespace {

constexpr int kSampleRate = 44100;
// A short buffer keeps the gap between a piece's end and its restart small: the
// restart takes effect at the next buffer.
constexpr int kBufferFrames = 512;

enum class DeviceState { NotTried, Open, Missing };
DeviceState g_state = DeviceState::NotTried;
int g_sampleRate = kSampleRate;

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
