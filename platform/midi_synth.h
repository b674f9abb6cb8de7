// The General MIDI synthesiser (fluidsynth with the system's SoundFont). Loading the
// SoundFont is the slow part, so the player makes one synthesiser per run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/midi_sequencer.h"
#include "media/smf.h"

namespace vor::platform {

// The first General MIDI SoundFont installed in the usual places; empty when none.
std::string FindSoundFont();

class MidiSynth : public MidiOutput {
 public:
  // Without a SoundFont (or when fluidsynth fails) the synthesiser renders silence.
  explicit MidiSynth(int sampleRate, const std::string& soundFont = FindSoundFont());
  ~MidiSynth() override;
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  bool HasSoundFont() const;
  void Send(const MidiMessage& message) override;
  // Cuts every sounding note and puts programs and controllers back to their defaults,
  // as a new piece expects.
  void Reset() override;
  // Writes (not mixes) `frames` interleaved stereo frames into `out`.
  void Render(float* out, int frames) override;

  // The limiter only guards against clipping; switched off, the output is the
  // synthesiser's own, which is how its levels are measured.
  void SetLimiting(bool on);
  // Scales what Render writes, after the limiter: 0 silent, 1 the synthesiser's level.
  void SetVolume(float gain);
  // Frames that the limiter has turned down since the synthesiser was made.
  std::uint64_t LimitedFrames() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vor::platform
