/*
 * Feeds interleaved stereo sine waves through PeakLimiter and measures the result. Quiet input
 * must come back bit for bit with no limited frames. Loud input must stay under the ceiling, with
 * one gain applied to both channels. A second test follows the gain down on a loud burst and back
 * up through silence.
 */
#include "media/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vor {
namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.89f;

// Stereo frames of a 440 Hz sine at `amplitude`, right channel at half of it.
std::vector<float> Sine(float amplitude, int frames) {
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    const float s = amplitude * static_cast<float>(std::sin(2 * M_PI * 440 * i / kRate));
    out.push_back(s);
    out.push_back(s / 2);
  }
  return out;
}

// Largest magnitude from index from onwards; indices count floats, two per frame.
float Peak(const std::vector<float>& samples, std::size_t from = 0) {
  float peak = 0;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

TEST(PeakLimiterTest, QuietSoundPassesUntouchedAndLoudSoundStaysUnderTheCeiling) {
  struct Case {
    float amplitude;
    bool untouched;
  } cases[] = {{0.5f, true}, {0.89f, true}, {1.0f, false}, {4.0f, false}, {30.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amplitude);
    PeakLimiter limiter(kRate, kCeiling, 0.3f);
    // Half a second, 22050 frames; an amplitude of 0.89 equals the ceiling and still counts as
    // quiet.
    std::vector<float> samples = Sine(c.amplitude, kRate / 2);
    const std::vector<float> original = samples;
    limiter.Process(samples.data(), kRate / 2);
    EXPECT_LE(Peak(samples), kCeiling + 1e-6f);
    if (c.untouched) {
      EXPECT_EQ(samples, original);
      EXPECT_EQ(limiter.LimitedFrames(), 0u);
    } else {
      // One 440 Hz cycle is 44100 / 440 = 100 frames, so more than 21950 of the 22050 frames must
      // be limited.
      EXPECT_GT(limiter.LimitedFrames(), static_cast<std::uint64_t>(kRate / 2 - kRate / 440))
          << "all but the first cycle";
      // After the first cycle the gain holds: the sine keeps its shape, just quieter.
      EXPECT_GT(Peak(samples, 2 * kRate / 100), kCeiling * 0.97f);
      EXPECT_NEAR(samples[2 * kRate / 4 + 1] / samples[2 * kRate / 4], 0.5f, 1e-4f) << "both channels alike";
    }
  }
}

TEST(PeakLimiterTest, GainRecoversAfterAPeakWithinItsReleaseTime) {
  PeakLimiter limiter(kRate, kCeiling, 0.3f);
  std::vector<float> loud = Sine(4.0f, kRate / 10);
  limiter.Process(loud.data(), kRate / 10);
  // An amplitude of 4 needs a gain of 0.89 / 4 ≈ 0.22 to stay under the ceiling.
  EXPECT_NEAR(limiter.Gain(), kCeiling / 4.0f, 0.01f);
  std::vector<float> silence(2 * kRate * 3 / 10, 0.0f);
  // 0.3 s of silence, the same value passed as the third constructor argument, brings the gain
  // back above 0.95 without reaching 1.
  limiter.Process(silence.data(), kRate * 3 / 10);
  EXPECT_GT(limiter.Gain(), 0.95f);
  EXPECT_LT(limiter.Gain(), 1.0f);
}

}  // namespace
}  // namespace vor
