// The samples of a PCM wave file, for level checks.
#pragma once

#include <string_view>
#include <vector>

namespace vor::test {

// Every sample of every channel of an 8- or 16-bit PCM "RIFF/WAVE" file, scaled to
// -1..1; empty when the bytes are no such file.
std::vector<float> WaveSamples(std::string_view bytes);

// The largest magnitude in `samples`, in dB below full scale (-inf for silence).
double PeakDbfs(const std::vector<float>& samples);

}  // namespace vor::test
