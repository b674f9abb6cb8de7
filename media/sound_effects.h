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

// The Windows call the effects are written against: one wave sound at a time, over
// the sound device (sound_device.h).
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_LOOP = 0x0008;

// Plays `name` (a story file name, resolved like every other) in the background; a new
// sound cuts off the one that plays; an empty or null name stops the sound; a missing,
// oversized or unplayable file is silent. Returns whether a sound started. The sound
// always plays asynchronously, as the player only ever asks.
bool sndPlaySoundA(const char* name, unsigned flags);

// Whether a sound is audible now, and the name it was started with (empty when none).
bool SoundIsPlaying();
std::string SoundPlayingName();

}  // namespace vor
