// Sound effects: one wave file at a time, asynchronously.
#pragma once

#include <string>

namespace vor {

void WavePlay(const std::string& path, bool loop);
void WaveStop();

}  // namespace vor
