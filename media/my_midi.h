// Background music through MCI command strings under the alias "Midi1".
#pragma once

#include <cstdint>
#include <string>

namespace vor {

std::int32_t MidiCommand(const std::string& command);
void MidiPlay(const std::string& path, bool loop);
void MidiClose();
// Called every 100 ms by the main loop: restarts a looping piece that has stopped.
void MidiPoll();

}  // namespace vor
