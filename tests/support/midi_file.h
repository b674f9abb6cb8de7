// Small Standard MIDI Files and wave files that tests write themselves.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vor::test {

class MidiTrack {
 public:
  // One event `delta` ticks after the previous one; `bytes` as they stand in the file
  // (leave the status out to use running status).
  MidiTrack& Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);
  MidiTrack& Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter);
  MidiTrack& End(std::uint32_t delta);
  // The "MTrk" chunk.
  std::string Chunk() const;

 private:
  std::string body_;
};

std::string MidiFile(int format, int division, const std::vector<MidiTrack>& tracks);

// A note of `ticks` on channel 0, ending the track right at its note-off.
MidiTrack OneNote(std::uint32_t ticks);

// 8-bit mono PCM at 11025 Hz: a 440 Hz tone of `seconds` whose peaks reach `level`
// of full scale (127/128 at most, the highest 8-bit sample).
std::string WaveFile(double seconds, double level = 60.0 / 128);

}  // namespace vor::test
