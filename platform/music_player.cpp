#include "platform/music_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio_device.h"
#include "platform/file_io.h"
#include "platform/midi_sequencer.h"
#include "platform/midi_synth.h"

namespace vor::platform {
namespace {

constexpr int kMciFileNotFound = 275;
constexpr int kMciInvalidFile = 296;
constexpr int kScratchFrames = 512;

using Clock = std::chrono::steady_clock;

// Shared between the user-interface thread and the audio callback; `mutex` guards all
// of it. The callback never calls into SDL while holding it, so the device's own lock
// and this one are never taken in opposite orders.
struct Music {
  std::mutex mutex;
  std::unique_ptr<MidiSynth> synth;  // one per run: loading the SoundFont is slow
  std::unique_ptr<MidiSequencer> sequencer;
  bool onDevice = false;
  bool hooked = false;
  Clock::time_point clockStart;
  std::uint64_t clockFrames = 0;
  std::vector<float> scratch = std::vector<float>(2 * kScratchFrames);
};
Music g_music;

std::int16_t ToSample(float value) {
  return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * kMixHeadroom * 32767.0f);
}

void MixMusic(void*, Uint8* stream, int length) {
  std::lock_guard lock(g_music.mutex);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  int frames = length / static_cast<int>(2 * sizeof(std::int16_t));
  if (!g_music.sequencer || !g_music.onDevice) {
    std::fill(out, out + 2 * frames, 0);
    return;
  }
  while (frames > 0) {
    const int chunk = std::min(frames, kScratchFrames);
    g_music.sequencer->Render(g_music.scratch.data(), chunk);
    out = std::transform(g_music.scratch.begin(), g_music.scratch.begin() + 2 * chunk, out, ToSample);
    frames -= chunk;
  }
}

// Without a device nobody pulls samples, so the piece moves on by the time that passed.
void CatchUpWithClock() {
  if (g_music.onDevice || !g_music.sequencer) return;
  const auto elapsed = std::chrono::duration<double>(Clock::now() - g_music.clockStart).count();
  const auto due = static_cast<std::uint64_t>(elapsed * AudioSampleRate());
  if (due > g_music.clockFrames) {
    g_music.sequencer->Advance(due - g_music.clockFrames);
    g_music.clockFrames = due;
  }
}

// Runs on the user-interface thread before the lock is taken: making the synthesiser
// loads the SoundFont, and hooking into the mixer takes the device's lock.
bool PrepareDevice() {
  if (!OpenAudioDevice()) return false;
  if (!g_music.synth) {
    auto synth = std::make_unique<MidiSynth>(AudioSampleRate());
    auto sequencer = std::make_unique<MidiSequencer>(synth.get(), AudioSampleRate());
    std::lock_guard lock(g_music.mutex);
    g_music.synth = std::move(synth);
    g_music.sequencer = std::move(sequencer);
  }
  if (!g_music.hooked) {
    Mix_HookMusic(MixMusic, nullptr);
    g_music.hooked = true;
  }
  return true;
}

}  // namespace

int MusicOpen(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) return kMciFileNotFound;
  std::optional<MidiPiece> piece = ParseStandardMidiFile(bytes);
  if (!piece) return kMciInvalidFile;
  auto shared = std::make_shared<const MidiPiece>(std::move(*piece));

  const bool onDevice = PrepareDevice();
  std::lock_guard lock(g_music.mutex);
  g_music.onDevice = onDevice;
  if (!onDevice && !g_music.sequencer) g_music.sequencer = std::make_unique<MidiSequencer>(nullptr, AudioSampleRate());
  g_music.sequencer->Load(std::move(shared));
  return 0;
}

void MusicPlay(bool fromStart) {
  std::lock_guard lock(g_music.mutex);
  if (!g_music.sequencer) return;
  CatchUpWithClock();
  if (fromStart) {
    g_music.sequencer->PlayFromStart();
  } else {
    g_music.sequencer->Play();
  }
  g_music.clockStart = Clock::now();
  g_music.clockFrames = 0;
}

void MusicSetLooping(bool looping) {
  std::lock_guard lock(g_music.mutex);
  if (g_music.sequencer) g_music.sequencer->SetLooping(looping);
}

bool MusicPlaying() {
  std::lock_guard lock(g_music.mutex);
  if (!g_music.sequencer) return false;
  CatchUpWithClock();
  return g_music.sequencer->Playing();
}

void MusicClose() {
  std::lock_guard lock(g_music.mutex);
  if (g_music.sequencer) g_music.sequencer->Unload();
}

namespace detail {

void ReleaseMusic() {
  std::lock_guard lock(g_music.mutex);
  g_music.sequencer.reset();
  g_music.synth.reset();
  g_music.onDevice = false;
  g_music.hooked = false;
}

}  // namespace detail
}  // namespace vor::platform
