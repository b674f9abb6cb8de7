// The one typed way into the music player. The story's music commands (see
// music_commands.h) are a thin layer over it; the host installs the device that sounds
// (the desktop's synthesiser on its audio output, a browser's own), and without one a
// device that only keeps time serves, so that a piece still comes to its end.
#pragma once

#include <memory>
#include <string>

namespace vor {

// The media control error numbers a failed open reports.
inline constexpr int kMusicFileNotFound = 275;
inline constexpr int kMusicInvalidFile = 296;

class MusicDevice {
 public:
  virtual ~MusicDevice() = default;
  // Makes the piece at `path` (a path of this system) current, stopped at its start,
  // not looping; 0 or a music error number.
  virtual int Open(const std::string& path) = 0;
  // From where the piece stands, or from its start.
  virtual void Play(bool fromStart) = 0;
  // While set, the open piece goes round by itself, sample-exactly, and so never
  // reads as stopped.
  virtual void SetLooping(bool looping) = 0;
  // Running and not yet past the last event.
  virtual bool Sounding() = 0;
  virtual void Close() = 0;
  // The reader's music level, 0 (silent) to 1 (as rendered); it holds for what plays
  // now and for every later piece. A device without levels ignores it.
  virtual void SetVolume(float /*gain*/) {}
};

MusicDevice& Music();
// Kept by reference: the host's device lives as long as the program.
void UseMusicDevice(MusicDevice& device);

// Plays a piece against the wall clock, without sound.
std::unique_ptr<MusicDevice> MakeTimekeepingMusic(int sampleRate);

}  // namespace vor
