/*
 * Supplies the fallback music device, which plays a parsed MIDI piece against the steady clock
 * without sound, and the accessor that picks between it and a device the host installs. Open reads
 * the file under a size limit, parses it and loads the result into the sequencer. Play and
 * Sounding first advance the sequencer by the time that has passed, counted in sample frames.
 * Music() returns the installed device if UseMusicDevice was called, and otherwise a timekeeping
 * device at 44100 Hz made on first use.
 */
#include "media/music_device.h"

#include <chrono>
#include <optional>

#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "media/midi_sequencer.h"
#include "media/smf.h"

namespace vor {
namespace {

using Clock = std::chrono::steady_clock;

// Nobody pulls samples, so the piece moves on by the time that passed.
class TimekeepingMusic : public MusicDevice {
 public:
  explicit TimekeepingMusic(int sampleRate) : sampleRate_(sampleRate), sequencer_(nullptr, sampleRate) {}

  int Open(const std::string& path) override {
    std::string bytes;
    if (ReadWholeFile(path, bytes, kMaxMidiFileBytes) != 0) return kMusicFileNotFound;
    std::optional<MidiPiece> piece = ParseStandardMidiFile(bytes);
    if (!piece) return kMusicInvalidFile;
    sequencer_.Load(std::make_shared<const MidiPiece>(std::move(*piece)));
    return 0;
  }

  void Play(bool fromStart) override {
    CatchUp();
    if (fromStart) {
      sequencer_.PlayFromStart();
    } else {
      sequencer_.Play();
    }
    start_ = Clock::now();
    frames_ = 0;
  }

  void SetLooping(bool looping) override { sequencer_.SetLooping(looping); }

  bool Sounding() override {
    CatchUp();
    return sequencer_.Playing();
  }

  void Close() override { sequencer_.Unload(); }

 private:
  // The due frame count is measured from the last Play, and only the part not yet advanced is
  // passed on. For example, 0.5 s at 44100 Hz is 22050 frames.
  void CatchUp() {
    if (!sequencer_.HasPiece()) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const auto due = static_cast<std::uint64_t>(elapsed * sampleRate_);
    if (due > frames_) {
      sequencer_.Advance(due - frames_);
      frames_ = due;
    }
  }

  int sampleRate_;
  MidiSequencer sequencer_;
  Clock::time_point start_ = Clock::now();
  std::uint64_t frames_ = 0;
};

constexpr int kDefaultSampleRate = 44100;
MusicDevice* g_device = nullptr;

}  // namespace

std::unique_ptr<MusicDevice> MakeTimekeepingMusic(int sampleRate) { return std::make_unique<TimekeepingMusic>(sampleRate); }

MusicDevice& Music() {
  if (g_device) return *g_device;
  static std::unique_ptr<MusicDevice> timekeeping = MakeTimekeepingMusic(kDefaultSampleRate);
  return *timekeeping;
}

void UseMusicDevice(MusicDevice& device) { g_device = &device; }

}  // namespace vor
