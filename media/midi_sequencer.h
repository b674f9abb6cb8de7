// Plays a MIDI piece sample by sample: each message goes to the synthesiser at the
// sample its time falls on, and the piece counts as finished the moment playback
// passes its last event, not when the synthesiser's notes have died away. The audio
// device's callback drives it, and tests drive it offline the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/smf.h"

namespace vor {

// What the sequencer plays into: the synthesiser, or a recorder in tests.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  virtual void Send(const MidiMessage& message) = 0;
  // Silences everything and puts programs and controllers back as at a fresh start.
  virtual void Reset() = 0;
  // Writes (not mixes) `frames` interleaved stereo frames into `out`.
  virtual void Render(float* out, int frames) = 0;
};

class MidiSequencer {
 public:
  // `synth` may be null: the sequencer then only keeps time.
  MidiSequencer(MidiOutput* synth, int sampleRate);

  // Makes `piece` current, at its start, not running; silences what sounds.
  void Load(std::shared_ptr<const MidiPiece> piece);
  // Forgets the piece and silences what sounds.
  void Unload();
  // Runs from the current position (the start after Load, the end once finished).
  void Play();
  // Back to the start, sounding notes cut, and running.
  void PlayFromStart();
  // While set, a running piece that passes its end goes on from its start on the very
  // next sample, exactly as PlayFromStart would start it: it never stops. Load clears it.
  // A round lasts at least RoundLength(): a piece too short for its own events rests
  // silent after its end, so that going round never sends the synthesiser more than a
  // fixed number of events a second, however the piece was made.
  void SetLooping(bool looping) { looping_ = looping; }
  bool Looping() const { return looping_; }

  bool HasPiece() const { return piece_ != nullptr; }
  // Running and not yet past the last event.
  bool Playing() const { return running_; }
  std::uint64_t Position() const { return position_; }
  // The sample on which the piece's last event falls.
  std::uint64_t EndSample() const { return endSample_; }
  // Samples from the start of one round to the start of the next while looping.
  std::uint64_t RoundLength() const { return roundLength_; }
  // How often the piece has gone round by itself since it was started.
  std::uint64_t Rounds() const { return rounds_; }

  // Renders `frames` interleaved stereo frames (the synthesiser's release tails go on
  // after the piece has finished) and moves the piece on by as much.
  void Render(float* out, int frames);
  // Moves the piece on by `frames` without sound, as when no device consumes it.
  void Advance(std::uint64_t frames);

 private:
  std::uint64_t SampleAt(double micros) const;
  void DispatchDue(bool toSynth);
  std::uint64_t FramesUntilNextStop() const;
  // Where the piece stops or, looping, goes round.
  std::uint64_t StopSample() const { return looping_ ? roundLength_ : endSample_; }
  void Silence();
  void Rewind();
  // At the end of a looping piece: back to its start, as a fresh start would be.
  bool GoRound();

  MidiOutput* synth_;
  int sampleRate_;
  std::shared_ptr<const MidiPiece> piece_;
  std::vector<std::uint64_t> messageSamples_;
  std::size_t next_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t endSample_ = 0;
  std::uint64_t roundLength_ = 0;
  bool running_ = false;
  bool looping_ = false;
  std::uint64_t rounds_ = 0;
};

}  // namespace vor
