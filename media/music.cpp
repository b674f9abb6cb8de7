#include "media/music.h"

#include <cstring>

#include "media/music_commands.h"

namespace vor {

std::string MidiFileName;
std::uint8_t MidiLoop = 0;
std::uint8_t MidiInUse = 0;

std::int32_t MidiCommand(const std::string& command) {
  return static_cast<std::int32_t>(mciSendStringA(command.c_str(), nullptr, 0, nullptr));
}

// The results are not examined: a file that does not open gives silence, and the poll
// then finds no device to ask and does nothing. A looping piece goes round inside the
// audio stream, without the silence that a restart by the poll would leave; the poll's
// restart stays for a device that reports the piece stopped all the same.
void MidiPlay(const std::string& path, bool loop) {
  MidiClose();
  MidiFileName = path;
  MidiLoop = loop ? 1 : 0;
  MidiCommand("open " + MidiFileName + " alias Midi1");
  MidiCommand(MidiLoop == 1 ? "play Midi1 notify repeat" : "play Midi1 notify");
  MidiInUse = 1;
}

void MidiClose() {
  MidiCommand("close Midi1");
  MidiInUse = 0;
}

void MidiPoll() {
  if (MidiInUse != 1) return;
  char reply[32] = {};
  mciSendStringA("status Midi1 mode", reply, 31, nullptr);
  if (std::strncmp(reply, "stopped", 7) != 0) return;
  if (MidiLoop == 1) {
    MidiCommand("play Midi1 from 0");
  } else {
    MidiClose();
  }
}

}  // namespace vor
