/*
 * Builds Standard MIDI Files and 8-bit wave files byte by byte in memory for tests. A MidiTrack
 * collects delta-timed events in its body, each delta written as a variable-length quantity. Chunk
 * wraps that body in an "MTrk" header with its big-endian length. MidiFile puts the six-byte
 * "MThd" header before the chunks of all tracks, in order. WaveFile writes a sine tone after a
 * RIFF header whose fields are little-endian.
 */
#include "tests/support/midi_file.h"

#include <cmath>

namespace vor::test {
namespace {

// Writes the lowest `bytes` bytes of `value`, most significant first; for example, value 6 with 4
// bytes gives 00 00 00 06.
void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Seven bits go in each byte, most significant group first, and every byte but the last has its
// top bit set. For example, 200 gives the group 0x48, then 200>>7 = 1 is inserted in front as
// 0x81, so the result is 81 48. Zero gives the single byte 00.
void PutVariableLength(std::string& out, std::uint32_t value) {
  std::string groups(1, static_cast<char>(value & 0x7F));
  while (value >>= 7) groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += groups;
}

}  // namespace

MidiTrack& MidiTrack::Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
  PutVariableLength(body_, delta);
  for (std::uint8_t b : bytes) body_ += static_cast<char>(b);
  return *this;
}

// Meta event FF 51 03, then the tempo as three big-endian bytes; the casts keep only the low 24
// bits of microsPerQuarter.
MidiTrack& MidiTrack::Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
  return Event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
                       static_cast<std::uint8_t>(microsPerQuarter >> 8), static_cast<std::uint8_t>(microsPerQuarter)});
}

MidiTrack& MidiTrack::End(std::uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }

std::string MidiTrack::Chunk() const {
  std::string chunk = "MTrk";
  // The length counts the body only, not the eight bytes of "MTrk" and the length itself.
  PutBigEndian(chunk, static_cast<std::uint32_t>(body_.size()), 4);
  return chunk + body_;
}

std::string MidiFile(int format, int division, const std::vector<MidiTrack>& tracks) {
  std::string file = "MThd";
  // The header body is always 6 bytes: format, track count and division, two bytes each.
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, static_cast<std::uint32_t>(format), 2);
  PutBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBigEndian(file, static_cast<std::uint32_t>(division), 2);
  for (const MidiTrack& track : tracks) file += track.Chunk();
  return file;
}

MidiTrack OneNote(std::uint32_t ticks) {
  MidiTrack track;
  // Program change to 0, note-on for key 60 at velocity 100, and note-off after `ticks`. End of
  // track follows with delta 0.
  track.Event(0, {0xC0, 0}).Event(0, {0x90, 60, 100}).Event(ticks, {0x80, 60, 0}).End(0);
  return track;
}

std::string WaveFile(double seconds, double level) {
  constexpr std::uint32_t kRate = 11025;
  // Truncates, so 0.5 s gives 5512 frames, not 5512.5.
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i)
    data += static_cast<char>(128 + static_cast<int>(128 * level * std::sin(i * 2 * M_PI * 440 / kRate)));
  std::string file = "RIFF";
  // 36 counts the bytes after this field up to the data body ("WAVE", the fmt chunk, the data
  // header), plus one byte per mono 8-bit frame.
  PutLittleEndian(file, 36 + frames, 4);
  file += "WAVEfmt ";
  PutLittleEndian(file, 16, 4);
  PutLittleEndian(file, 1, 2);      // PCM
  PutLittleEndian(file, 1, 2);      // mono
  PutLittleEndian(file, kRate, 4);  // frames per second
  PutLittleEndian(file, kRate, 4);  // bytes per second
  PutLittleEndian(file, 1, 2);      // block alignment
  PutLittleEndian(file, 8, 2);      // bits per sample
  file += "data";
  PutLittleEndian(file, frames, 4);
  return file + data;
}

}  // namespace vor::test
