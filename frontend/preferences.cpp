#include "frontend/preferences.h"

#include <algorithm>
#include <array>

#include "common/errors.h"
#include "media/music_device.h"
#include "media/sound_device.h"

namespace vor {
namespace {

Preferences g_preferences;

// At the middle speed a line waits a second plus 80 ms a character, about the pace of
// reading Japanese aloud; each step faster or slower scales both by about a quarter.
constexpr int kBaseDelayMs = 1000;
constexpr int kDelayPerCharacterMs = 80;
constexpr std::array<int, kFastestAutoRead - kSlowestAutoRead + 1> kScalePercent{250, 200, 160, 125, 100,
                                                                                   80,  64,  50,  40};

float Gain(int percent, bool muted) { return muted ? 0.0f : static_cast<float>(percent) / 100.0f; }

}  // namespace

Preferences Sanitized(Preferences p) {
  p.musicVolume = std::clamp(p.musicVolume, 0, 100);
  p.effectsVolume = std::clamp(p.effectsVolume, 0, 100);
  p.autoReadSpeed = std::clamp(p.autoReadSpeed, kSlowestAutoRead, kFastestAutoRead);
  return p;
}

Preferences& ThePreferences() { return g_preferences; }

float MusicGain(const Preferences& p) { return Gain(p.musicVolume, p.muted); }
float EffectsGain(const Preferences& p) { return Gain(p.effectsVolume, p.muted); }

void ApplySoundLevels(const Preferences& p) {
  Music().SetVolume(MusicGain(p));
  Sound().SetVolume(EffectsGain(p));
}

int AutoReadDelayMs(int characters, int speed) {
  const int scale = At(kScalePercent, std::clamp(speed, kSlowestAutoRead, kFastestAutoRead) - kSlowestAutoRead);
  const long long delay =
      (static_cast<long long>(kBaseDelayMs) + static_cast<long long>(std::max(characters, 0)) * kDelayPerCharacterMs) *
      scale / 100;
  return static_cast<int>(std::min<long long>(delay, 600000));
}

}  // namespace vor
