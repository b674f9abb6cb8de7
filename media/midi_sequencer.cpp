#include "media/midi_sequencer.h"

#include <algorithm>
#include <cmath>

namespace vor {
namespace {

// Real pieces send a few hundred events a second, dense ones a few thousand; a
// synthesiser asked for far more than this falls behind the audio device and the
// music stutters. A fresh start resets the synthesiser, which costs about as much as
// a few dozen events, so a round is never shorter than 10 ms either.
constexpr std::uint64_t kMostEventsPerSecond = 20000;
constexpr std::uint64_t kShortestRoundsPerSecond = 100;

}  // namespace

MidiSequencer::MidiSequencer(MidiOutput* synth, int sampleRate) : synth_(synth), sampleRate_(sampleRate) {}

std::uint64_t MidiSequencer::SampleAt(double micros) const {
  return static_cast<std::uint64_t>(std::llround(micros * sampleRate_ / 1e6));
}

void MidiSequencer::Load(std::shared_ptr<const MidiPiece> piece) {
  Unload();
  piece_ = std::move(piece);
  if (!piece_) return;
  messageSamples_.reserve(piece_->messages.size());
  for (const MidiMessage& message : piece_->messages) messageSamples_.push_back(SampleAt(message.micros));
  endSample_ = SampleAt(piece_->lengthMicros);
  // The event count is bounded by the file's size, so the product cannot overflow.
  const std::uint64_t rate = static_cast<std::uint64_t>(sampleRate_);
  const std::uint64_t events = messageSamples_.size();
  if (endSample_ > 0)
    roundLength_ = std::max({endSample_, rate / kShortestRoundsPerSecond,
                             (events * rate + kMostEventsPerSecond - 1) / kMostEventsPerSecond});
}

void MidiSequencer::Unload() {
  Silence();
  piece_.reset();
  messageSamples_.clear();
  next_ = 0;
  position_ = 0;
  endSample_ = 0;
  roundLength_ = 0;
  running_ = false;
  looping_ = false;
  rounds_ = 0;
}

void MidiSequencer::Play() {
  if (!piece_) return;
  running_ = true;
  DispatchDue(synth_ != nullptr);
}

void MidiSequencer::PlayFromStart() {
  if (!piece_) return;
  Rewind();
  rounds_ = 0;
  Play();
}

void MidiSequencer::Rewind() {
  Silence();
  next_ = 0;
  position_ = 0;
}

// A piece without length cannot go round: it would never let a sample through.
bool MidiSequencer::GoRound() {
  if (!looping_ || endSample_ == 0) return false;
  Rewind();
  ++rounds_;
  return true;
}

void MidiSequencer::Silence() {
  if (synth_) synth_->Reset();
}

// Sends every message that falls on or before the current position; at the end the
// piece either stops or, looping, starts over on this same sample, so that the first
// sample after the round is the piece's first sample.
void MidiSequencer::DispatchDue(bool toSynth) {
  if (!running_) return;
  for (;;) {
    while (next_ < messageSamples_.size() && messageSamples_[next_] <= position_) {
      if (toSynth) synth_->Send(piece_->messages[next_]);
      ++next_;
    }
    if (next_ < messageSamples_.size() || position_ < StopSample()) return;
    if (!GoRound()) {
      running_ = false;
      return;
    }
  }
}

// Frames until the next message or the end, so that both land on their exact sample.
// Zero when looping was cleared while the piece rested past its end: it stops at once.
std::uint64_t MidiSequencer::FramesUntilNextStop() const {
  const std::uint64_t target = next_ < messageSamples_.size() ? messageSamples_[next_] : StopSample();
  return target > position_ ? target - position_ : 0;
}

void MidiSequencer::Render(float* out, int frames) {
  while (frames > 0) {
    int chunk = frames;
    if (running_) chunk = static_cast<int>(std::min<std::uint64_t>(chunk, FramesUntilNextStop()));
    if (synth_) {
      synth_->Render(out, chunk);
    } else {
      std::fill(out, out + 2 * static_cast<std::size_t>(chunk), 0.0f);
    }
    out += 2 * static_cast<std::size_t>(chunk);
    frames -= chunk;
    if (running_) {
      position_ += static_cast<std::uint64_t>(chunk);
      DispatchDue(synth_ != nullptr);
    }
  }
}

void MidiSequencer::Advance(std::uint64_t frames) {
  while (frames > 0 && running_) {
    const std::uint64_t chunk = std::min(frames, FramesUntilNextStop());
    position_ += chunk;
    frames -= chunk;
    const std::uint64_t rounds = rounds_;
    DispatchDue(false);
    // Whole rounds in between change nothing but the count.
    if (rounds_ != rounds && frames >= roundLength_) {
      rounds_ += frames / roundLength_;
      frames %= roundLength_;
    }
  }
}

}  // namespace vor
