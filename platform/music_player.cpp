#include "platform/music_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio_device.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "media/midi_sequencer.h"
#include "platform/midi_synth.h"

namespace vor::platform {
namespace {

constexpr int kScratchFrames = 512;

// Shared between the user-interface thread and the audio callback; `mutex` guards all
// of it. The callback never calls into SDL while holding it, so the device's own lock
// and this one are never taken in opposite orders.
struct SynthState {
  std::mutex mutex;
  std::unique_ptr<MidiSynth> synth;  // one per run: loading the SoundFont is slow
  std::unique_ptr<MidiSequencer> sequencer;
  bool onDevice = false;
  bool hooked = false;
  float volume = 1.0f;  // kept here too: the synthesiser is made on first use
  std::vector<float> scratch = std::vector<float>(2 * kScratchFrames);
};
SynthState g_music;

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

// Runs on the user-interface thread before the lock is taken: making the synthesiser
// loads the SoundFont, and hooking into the mixer takes the device's lock.
bool PrepareDevice() {
  if (!OpenAudioDevice()) return false;
  if (!g_music.synth) {
    auto synth = std::make_unique<MidiSynth>(AudioSampleRate());
    auto sequencer = std::make_unique<MidiSequencer>(synth.get(), AudioSampleRate());
    std::lock_guard lock(g_music.mutex);
    synth->SetVolume(g_music.volume);
    g_music.synth = std::move(synth);
    g_music.sequencer = std::move(sequencer);
  }
  if (!g_music.hooked) {
    Mix_HookMusic(MixMusic, nullptr);
    g_music.hooked = true;
  }
  return true;
}

// Routes to the synthesiser on the device, or to a timekeeper when there is none.
class SynthMusic : public MusicDevice {
 public:
  int Open(const std::string& path) override {
    if (!PrepareDevice()) {
      Silence();
      if (!timekeeper_) timekeeper_ = MakeTimekeepingMusic(AudioSampleRate());
      return timekeeper_->Open(path);
    }
    timekeeper_.reset();
    std::string bytes;
    if (ReadWholeFile(path, bytes, kMaxMidiFileBytes) != 0) return kMusicFileNotFound;
    std::optional<MidiPiece> piece = ParseStandardMidiFile(bytes);
    if (!piece) return kMusicInvalidFile;
    auto shared = std::make_shared<const MidiPiece>(std::move(*piece));
    std::lock_guard lock(g_music.mutex);
    g_music.onDevice = true;
    g_music.sequencer->Load(std::move(shared));
    return 0;
  }

  void Play(bool fromStart) override {
    if (timekeeper_) return timekeeper_->Play(fromStart);
    std::lock_guard lock(g_music.mutex);
    if (!g_music.sequencer) return;
    if (fromStart) {
      g_music.sequencer->PlayFromStart();
    } else {
      g_music.sequencer->Play();
    }
  }

  void SetLooping(bool looping) override {
    if (timekeeper_) return timekeeper_->SetLooping(looping);
    std::lock_guard lock(g_music.mutex);
    if (g_music.sequencer) g_music.sequencer->SetLooping(looping);
  }

  bool Sounding() override {
    if (timekeeper_) return timekeeper_->Sounding();
    std::lock_guard lock(g_music.mutex);
    return g_music.sequencer && g_music.sequencer->Playing();
  }

  void SetVolume(float gain) override {
    std::lock_guard lock(g_music.mutex);
    g_music.volume = gain;
    if (g_music.synth) g_music.synth->SetVolume(gain);
  }

  void Close() override {
    if (timekeeper_) timekeeper_->Close();
    Silence();
  }

 private:
  static void Silence() {
    std::lock_guard lock(g_music.mutex);
    if (g_music.sequencer) g_music.sequencer->Unload();
  }

  std::unique_ptr<MusicDevice> timekeeper_;
};

}  // namespace

MusicDevice& SynthesizerMusic() {
  static SynthMusic music;
  return music;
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
