// Our stand-in for sndPlaySoundA: one wave sound at a time.
#pragma once

namespace vor::platform {

constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_LOOP = 0x0008;

// Plays `name` (a path); a new sound cuts off the one that plays; an empty name stops
// the sound; a missing or unplayable file is silent. Returns whether a sound started.
bool sndPlaySoundA(const char* name, unsigned flags);

}  // namespace vor::platform
