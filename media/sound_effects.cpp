#include "media/sound_effects.h"

#include "platform/sound.h"

namespace vor {

std::string WaveFileName;
std::uint8_t WaveLoop = 0;

namespace {
constexpr unsigned kLoopingFlags = platform::SND_ASYNC | platform::SND_NODEFAULT | platform::SND_LOOP;  // 11
constexpr unsigned kOnceFlags = platform::SND_ASYNC | platform::SND_NODEFAULT;                        // 3
}  // namespace

void WavePlay(const std::string& path, bool loop) {
  WaveLoop = loop ? 1 : 0;
  WaveFileName = path;
  // The stored copy is what plays, as the name must outlive an asynchronous sound.
  platform::sndPlaySoundA(WaveFileName.c_str(), WaveLoop ? kLoopingFlags : kOnceFlags);
}

void WaveStop() {
  // An empty text, not a null pointer: that is what stops any sound and plays nothing.
  platform::sndPlaySoundA("", kOnceFlags);
  WaveLoop = 0;
  WaveFileName.clear();
}

}  // namespace vor
