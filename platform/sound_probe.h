// Whether the sound stand-in could play a file, without playing it.
#pragma once

#include <string_view>

namespace vor::platform {

// True when `storyName` (a story file name such as "dat\\bell.wav", resolved like every
// other) exists and the sound stand-in's loader accepts it.
bool SoundFileIsPlayable(std::string_view storyName);

}  // namespace vor::platform
