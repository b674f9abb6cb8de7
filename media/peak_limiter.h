// Keeps a signal below full scale: the music, should a piece be denser than any the
// synthesiser's gain was chosen for, and the sum of music and sound effects. Peaks are
// pulled down instead of clipped: the gain drops at once to what the loudest frame
// needs and recovers slowly, which a listener hears as a sound that got no louder
// rather than as distortion.
#pragma once

#include <cstdint>

namespace vor {

class PeakLimiter {
 public:
  // `ceiling`: the highest magnitude that leaves; `releaseSeconds`: how long the gain
  // takes to recover most (about 95 %) of the way after a peak.
  PeakLimiter(int sampleRate, float ceiling, float releaseSeconds);

  // Limits `frames` interleaved stereo frames in place; both channels share one gain,
  // so that the stereo image stays put.
  void Process(float* frames, int count);
  float Gain() const { return gain_; }
  // Frames processed so far on which the gain stood below unity by more than 0.01 dB:
  // how often the limiter changed what it was given.
  std::uint64_t LimitedFrames() const { return limitedFrames_; }

 private:
  float ceiling_;
  float recovery_;  // per-frame factor by which the distance to unity gain shrinks
  float gain_ = 1.0f;
  std::uint64_t limitedFrames_ = 0;
};

}  // namespace vor
