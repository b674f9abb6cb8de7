/*
 * Connects the engine's music and sound devices to the page's audio. Until StartAudio runs,
 * g_audio is empty: music keeps time on a device without sound, and RenderAudio outputs silence.
 * StartAudio creates a PageSynth and a MidiSequencer that drives it. PageSynth sends MIDI to the
 * page's synthesiser and limits what it renders. After that, Music loads pieces into the sequencer
 * and RenderAudio pulls frames through it. Sound effects go straight to the page.
 */
#include "web/web_audio.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "media/midi_sequencer.h"
#include "media/peak_limiter.h"
#include "media/smf.h"
#include "web/page_bridge.h"

namespace vor::web {
namespace {

// The desktop's synthesiser gain is set on the page's synthesiser (0.5); the limiter
// behind it is the desktop's: -1 dBFS, 0.3 s to recover.
constexpr float kCeiling = 0.89f;
constexpr float kReleaseSeconds = 0.3f;

class PageSynth : public MidiOutput {
 public:
  explicit PageSynth(int sampleRate) : limiter_(sampleRate, kCeiling, kReleaseSeconds) {}
  void Send(const MidiMessage& m) override { PageSynthSend(m.status, m.data1, m.data2); }
  void Reset() override { PageSynthReset(); }
  void Render(float* out, int frames) override {
    // The limiter runs only on frames the page really rendered; the silent frames from a
    // synthesiser without a SoundFont are left as they are.
    if (PageSynthRender(out, frames)) limiter_.Process(out, frames);
  }

 private:
  PeakLimiter limiter_;
};

struct AudioState {
  std::unique_ptr<PageSynth> synth;
  std::unique_ptr<MidiSequencer> sequencer;
};
// Shared by Music, StartAudio and RenderAudio. The sequencer holds a raw pointer to synth, and
// both live here for the rest of the program.
AudioState g_audio;

// Before the page's audio runs (no gesture yet), a piece keeps time without sound.
class Music : public MusicDevice {
 public:
  int Open(const std::string& path) override {
    if (!g_audio.sequencer) {
      // Made on first use and reused for later pieces until audio starts.
      if (!timekeeper_) timekeeper_ = MakeTimekeepingMusic(44100);
      return timekeeper_->Open(path);
    }
    // Once audio runs, the next Open drops the timekeeper, so all later calls reach the sequencer.
    timekeeper_.reset();
    std::string bytes;
    // Any read failure, including a file over kMaxMidiFileBytes, is reported as not found.
    if (ReadWholeFile(path, bytes, kMaxMidiFileBytes) != 0) return kMusicFileNotFound;
    std::optional<MidiPiece> piece = ParseStandardMidiFile(bytes);
    if (!piece) return kMusicInvalidFile;
    g_audio.sequencer->Load(std::make_shared<const MidiPiece>(std::move(*piece)));
    return 0;
  }
  void Play(bool fromStart) override {
    if (timekeeper_) return timekeeper_->Play(fromStart);
    if (!g_audio.sequencer) return;
    if (fromStart) {
      g_audio.sequencer->PlayFromStart();
    } else {
      g_audio.sequencer->Play();
    }
  }
  void SetLooping(bool looping) override {
    if (timekeeper_) return timekeeper_->SetLooping(looping);
    if (g_audio.sequencer) g_audio.sequencer->SetLooping(looping);
  }
  bool Sounding() override {
    if (timekeeper_) return timekeeper_->Sounding();
    return g_audio.sequencer && g_audio.sequencer->Playing();
  }
  void Close() override {
    // Closes whichever device may hold the piece.
    if (timekeeper_) timekeeper_->Close();
    if (g_audio.sequencer) g_audio.sequencer->Unload();
  }

 private:
  std::unique_ptr<MusicDevice> timekeeper_;
};

class Sound : public SoundDevice {
 public:
  bool Play(std::string bytes, bool loop) override {
    return PageSoundPlay(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), loop);
  }
  void Stop() override { PageSoundStop(); }
  bool Sounding() override { return PageSoundSounding(); }
};

}  // namespace

MusicDevice& PageMusic() {
  static Music music;
  return music;
}

SoundDevice& PageSound() {
  static Sound sound;
  return sound;
}

void StartAudio(int sampleRate) {
  // Later calls are ignored, so the first sample rate stays.
  if (g_audio.sequencer) return;
  g_audio.synth = std::make_unique<PageSynth>(sampleRate);
  g_audio.sequencer = std::make_unique<MidiSequencer>(g_audio.synth.get(), sampleRate);
}

void RenderAudio(float* out, int frames) {
  if (!g_audio.sequencer) {
    // Two floats per frame for interleaved stereo; the size_t cast keeps 2*frames from overflowing
    // int.
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    return;
  }
  g_audio.sequencer->Render(out, frames);
}

}  // namespace vor::web
