// Sound effects: one wave file at a time, asynchronously.
#pragma once

#include <cstdint>
#include <string>

namespace vor {

// Module state, zero or empty at start.
extern std::string WaveFileName;  // the path last given to WavePlay; what is played
extern std::uint8_t WaveLoop;     // the loop flag last given to WavePlay

void WavePlay(const std::string& path, bool loop);
void WaveStop();

}  // namespace vor
