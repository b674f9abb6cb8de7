/*
 * Plays one wave sound at a time over whichever SoundDevice the host installed, or over a silent
 * device when none is installed. WavePlay records its path and loop flag and then calls
 * sndPlaySoundA. WaveStop calls sndPlaySoundA with an empty name and then clears that state.
 */
#include "media/sound_effects.h"

#include "common/file_names.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "media/sound_device.h"

namespace vor {

std::string WaveFileName;
std::uint8_t WaveLoop = 0;

namespace {

constexpr unsigned kLoopingFlags = SND_ASYNC | SND_NODEFAULT | SND_LOOP;  // 11
constexpr unsigned kOnceFlags = SND_ASYNC | SND_NODEFAULT;               // 3

class SilentSound : public SoundDevice {
 public:
  bool Play(std::string, bool) override { return false; }
  void Stop() override {}
  bool Sounding() override { return false; }
};

// Null until UseSoundDevice runs; until then Sound() returns the local SilentSound, whose Play
// always fails.
SoundDevice* g_device = nullptr;
std::string g_playingName;

}  // namespace

SoundDevice& Sound() {
  static SilentSound silent;
  return g_device ? *g_device : silent;
}

void UseSoundDevice(SoundDevice& device) { g_device = &device; }

bool sndPlaySoundA(const char* name, unsigned flags) {
  // Each call stops the present sound and forgets its name first, so an empty name, a failed read
  // or a refused Play all leave silence and no name.
  Sound().Stop();
  g_playingName.clear();
  if (!name || !*name) return false;
  std::string bytes;
  if (ReadWholeFile(ResolveFileName(name), bytes, kMaxWaveFileBytes) != 0) return false;
  if (!Sound().Play(std::move(bytes), (flags & SND_LOOP) != 0)) return false;
  // Set only once Play has succeeded.
  g_playingName = name;
  return true;
}

bool SoundIsPlaying() { return Sound().Sounding(); }

// A sound that has ended reports no name, though g_playingName still holds it.
std::string SoundPlayingName() { return SoundIsPlaying() ? g_playingName : std::string(); }

void WavePlay(const std::string& path, bool loop) {
  WaveLoop = loop ? 1 : 0;
  WaveFileName = path;
  sndPlaySoundA(WaveFileName.c_str(), WaveLoop ? kLoopingFlags : kOnceFlags);
}

void WaveStop() {
  // An empty text, not a null pointer: that is what stops any sound and plays nothing.
  sndPlaySoundA("", kOnceFlags);
  WaveLoop = 0;
  WaveFileName.clear();
}

}  // namespace vor
