// Our stand-in for sndPlaySoundA: one wave sound at a time.
#pragma once

#include <string>

namespace vor::platform {

constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_LOOP = 0x0008;

// Plays `name` (a story file name, resolved like every other) in the background; a new
// sound cuts off the one that plays; an empty or null name stops the sound; a missing
// or unplayable file is silent. Returns whether a sound started. The sound always
// plays asynchronously, as the player only ever asks.
bool sndPlaySoundA(const char* name, unsigned flags);

// Whether a sound is audible now, and the name it was started with (empty when none).
bool SoundIsPlaying();
std::string SoundPlayingName();

}  // namespace vor::platform
