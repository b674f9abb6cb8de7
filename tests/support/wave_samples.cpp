/*
 * Reads the samples of a RIFF/WAVE file by walking its chunks, and measures their peak.
 * WaveSamples takes the bit depth from a "fmt " chunk and converts the first "data" chunk that
 * comes after it. PeakDbfs turns the largest magnitude into decibels relative to full scale.
 */
#include "tests/support/wave_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vor::test {
namespace {

// Reads `size` little-endian bytes at `at`; the caller keeps them inside `bytes`.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::vector<float> WaveSamples(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return {};
  int bits = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    // The declared size is clamped to what remains, so a truncated file gives fewer samples
    // instead of reading past the end.
    const std::size_t size = std::min<std::size_t>(Le(bytes, at + 4, 4), bytes.size() - at - 8);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16) {
      if (Le(bytes, body, 2) != 1) return {};  // PCM only
      // Bits per sample sits at offset 14 of the format body.
      bits = static_cast<int>(Le(bytes, body + 14, 2));
    }
    // A data chunk seen before a usable fmt chunk is skipped, because bits is still 0.
    if (id == "data" && (bits == 8 || bits == 16)) {
      std::vector<float> samples;
      const std::size_t step = static_cast<std::size_t>(bits / 8);
      for (std::size_t i = body; i + step <= body + size; i += step) {
        if (bits == 8) {
          // 8-bit samples are unsigned with 128 as zero: 0 maps to -1 and 255 to 127/128.
          samples.push_back((static_cast<float>(static_cast<std::uint8_t>(bytes[i])) - 128.0f) / 128.0f);
        } else {
          // 16-bit samples are signed, so -32768 maps to -1.
          samples.push_back(static_cast<float>(static_cast<std::int16_t>(Le(bytes, i, 2))) / 32768.0f);
        }
      }
      return samples;
    }
    // Chunks are padded to an even length, so an odd size skips one extra byte.
    at = body + size + (size & 1);
  }
  return {};
}

double PeakDbfs(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // A peak of 0.5 gives about -6.02 dB; a peak of 1.0 gives 0.
  return peak > 0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

}  // namespace vor::test
