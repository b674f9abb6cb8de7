#include "media/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace vor {
namespace {

// -0.01 dB: the gain creeps back towards unity without ever quite reaching it, and a
// change this small is far below anything audible.
constexpr float kUnchanged = 0.99885f;

}  // namespace

PeakLimiter::PeakLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling), recovery_(std::exp(-3.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

void PeakLimiter::Process(float* frames, int count) {
  for (int i = 0; i < count; ++i) {
    float& left = frames[2 * i];
    float& right = frames[2 * i + 1];
    gain_ = 1.0f - (1.0f - gain_) * recovery_;
    const float peak = std::max(std::abs(left), std::abs(right));
    if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
    if (gain_ < kUnchanged) ++limitedFrames_;
    left *= gain_;
    right *= gain_;
  }
}

}  // namespace vor
