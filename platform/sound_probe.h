// Whether the player's sound effects could play a file, without playing it.
#pragma once

#include <string_view>

namespace vor::platform {

// True when `storyName` (a story file name such as "dat\\bell.wav", resolved like every
// other) exists and the mixer's loader accepts it.
bool SoundFileIsPlayable(std::string_view storyName);

}  // namespace vor::platform
