// Keeps the music below full scale. The synthesiser runs with enough gain that ordinary
// pieces sound as loud as the sound effects; a dense passage (many notes struck hard
// at once) would then clip, so its peaks are pulled down here instead: the gain drops
// at once to what the loudest frame needs and recovers slowly, which a listener hears
// as a piece that got no louder rather than as distortion.
#pragma once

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

 private:
  float ceiling_;
  float recovery_;  // per-frame factor by which the distance to unity gain shrinks
  float gain_ = 1.0f;
};

}  // namespace vor
