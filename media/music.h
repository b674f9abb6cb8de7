// Background music through MCI command strings under the alias "Midi1".
#pragma once

#include <cstdint>
#include <string>

namespace vor {

// Module state, zero or empty at start.
extern std::string MidiFileName;  // path last given to MidiPlay
extern std::uint8_t MidiLoop;     // 1: MidiPoll restarts the piece once it has stopped
extern std::uint8_t MidiInUse;  // 1 from MidiPlay until MidiClose, whether or not it opened

std::int32_t MidiCommand(const std::string& command);
void MidiPlay(const std::string& path, bool loop);
void MidiClose();
// Called every 100 ms by the main loop: restarts a looping piece that has stopped.
void MidiPoll();

}  // namespace vor
