// The reader's preferences that every front end offers: sound levels, the pace of
// automatic reading, whether skipping passes unread lines, and how pictures are scaled.
// Where they are kept is the front end's business; here they are plain values.
#pragma once

namespace vor {

inline constexpr int kSlowestAutoRead = 1;
inline constexpr int kFastestAutoRead = 9;

struct Preferences {
  int musicVolume = 100;    // percent
  int effectsVolume = 100;  // percent
  bool muted = false;       // both silent, the levels kept for unmuting
  int autoReadSpeed = 5;    // kSlowestAutoRead..kFastestAutoRead
  bool skipUnread = false;  // skipping passes lines never shown before
  bool smoothPictures = false;  // zoomed pictures smoothed rather than drawn pixel for pixel
};

// Values out of range brought back into it.
Preferences Sanitized(Preferences preferences);

// The program's preferences; defaults until the front end reads its stored ones.
Preferences& ThePreferences();

// Gains for the devices: the percentage as a linear amplitude, 0 while muted.
float MusicGain(const Preferences& preferences);
float EffectsGain(const Preferences& preferences);
// Hands both levels to the installed music and sound devices.
void ApplySoundLevels(const Preferences& preferences);

// How long automatic reading lets a line of `characters` characters stand at `speed`:
// a pause to take in the page plus a time per character, both shorter as the speed
// rises.
int AutoReadDelayMs(int characters, int speed);

}  // namespace vor
