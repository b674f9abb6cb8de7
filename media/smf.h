// Standard MIDI Files (formats 0, 1 and 2) read into one time-ordered list of channel
// messages. Times are absolute, in microseconds, so that a player can place each
// message on an exact sample whatever its rate.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vor {

struct MidiMessage {
  double micros = 0;
  std::uint8_t status = 0;  // 0x80..0xEF: channel voice messages only
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
};

struct MidiPiece {
  std::vector<MidiMessage> messages;  // ordered by time, then by track
  // Time of the piece's last event of any kind (an end-of-track or other meta event
  // included): a piece counts as played once playback passes it.
  double lengthMicros = 0;
};

// Empty when `bytes` is not a MIDI file (no header, no track, a zero time division).
// A track cut short, or one that turns into garbage, keeps the events read before the
// damage: a truncated file plays what survives.
std::optional<MidiPiece> ParseStandardMidiFile(std::string_view bytes);

}  // namespace vor
