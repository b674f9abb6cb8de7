#include "media/smf.h"

#include <algorithm>

namespace vor {
namespace {

constexpr std::uint64_t kDefaultMicrosPerQuarter = 500000;

// Reads big-endian fields; any read past the end clears `ok` and yields zeros.
class BigEndianReader {
 public:
  explicit BigEndianReader(std::string_view data) : data_(data) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  std::uint8_t Byte() {
    if (pos_ >= data_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(data_[pos_++]);
  }
  std::uint8_t Peek() const { return pos_ < data_.size() ? static_cast<std::uint8_t>(data_[pos_]) : 0; }

  std::uint32_t BigEndian(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
    return value;
  }

  // A variable-length quantity: at most four bytes of seven bits.
  std::uint32_t VariableLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = Byte();
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return value;
    }
    ok_ = false;
    return 0;
  }

  // Up to `count` bytes; fewer (and `ok` cleared) when the data end first.
  std::string_view Take(std::size_t count) {
    const std::size_t available = data_.size() - std::min(pos_, data_.size());
    if (count > available) {
      ok_ = false;
      count = available;
    }
    const std::string_view piece = data_.substr(std::min(pos_, data_.size()), count);
    pos_ += count;
    return piece;
  }

  void Skip(std::size_t count) { Take(count); }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

enum class EventKind { Channel, Tempo, Other };

struct TrackEvent {
  std::uint64_t tick = 0;
  EventKind kind = EventKind::Other;
  MidiMessage message;
  std::uint32_t microsPerQuarter = 0;
};

int DataBytesOf(std::uint8_t status) {
  const int type = status & 0xF0;
  return (type == 0xC0 || type == 0xD0) ? 1 : 2;
}

// Reads one track's events in order; stops quietly at the end of the track, at the
// end of the data, or at the first byte that cannot be an event.
void ReadTrack(std::string_view body, std::vector<TrackEvent>& out) {
  BigEndianReader in(body);
  std::uint64_t tick = 0;
  std::uint8_t runningStatus = 0;
  while (!in.AtEnd()) {
    TrackEvent event;
    tick += in.VariableLength();
    event.tick = tick;
    std::uint8_t status = in.Peek();
    if (status & 0x80) {
      in.Byte();
    } else if (runningStatus) {
      status = runningStatus;
    } else {
      return;
    }
    if (!in.ok()) return;

    if (status == 0xFF) {
      const std::uint8_t type = in.Byte();
      const std::string_view payload = in.Take(in.VariableLength());
      if (!in.ok()) return;
      if (type == 0x51 && payload.size() == 3) {
        event.kind = EventKind::Tempo;
        event.microsPerQuarter = static_cast<std::uint8_t>(payload[0]) << 16 |
                                 static_cast<std::uint8_t>(payload[1]) << 8 |
                                 static_cast<std::uint8_t>(payload[2]);
      }
      out.push_back(event);
      if (type == 0x2F) return;
    } else if (status == 0xF0 || status == 0xF7) {
      in.Skip(in.VariableLength());
      if (!in.ok()) return;
      out.push_back(event);
    } else if (status >= 0xF0) {
      return;  // system common and real-time messages have no place in a file
    } else {
      runningStatus = status;
      event.kind = EventKind::Channel;
      event.message.status = status;
      event.message.data1 = in.Byte();
      if (DataBytesOf(status) == 2) event.message.data2 = in.Byte();
      if (!in.ok() || (event.message.data1 | event.message.data2) & 0x80) return;
      out.push_back(event);
    }
  }
}

// Ticks become microseconds through the tempo map (quarter-note division) or the
// fixed frame rate (SMPTE division, where tempo events do not count). Time is summed
// in whole units of 1/`denominator` microsecond so that it never drifts.
void AssignTimes(std::vector<TrackEvent>& events, std::uint16_t division, MidiPiece& piece) {
  const bool smpte = division & 0x8000;
  std::uint64_t microsPerTickTimesDenominator = kDefaultMicrosPerQuarter;
  std::uint64_t denominator = division;
  if (smpte) {
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    // "29" stands for drop-frame 29.97 frames a second.
    microsPerTickTimesDenominator = framesPerSecond == 29 ? 100000000 : 1000000;
    denominator = static_cast<std::uint64_t>(framesPerSecond == 29 ? 2997 : framesPerSecond) * ticksPerFrame;
  }

  std::uint64_t scaledTime = 0;
  std::uint64_t lastTick = 0;
  auto micros = [&] { return static_cast<double>(scaledTime) / static_cast<double>(denominator); };
  for (const TrackEvent& event : events) {
    scaledTime += (event.tick - lastTick) * microsPerTickTimesDenominator;
    lastTick = event.tick;
    if (event.kind == EventKind::Tempo && !smpte && event.microsPerQuarter > 0) {
      microsPerTickTimesDenominator = event.microsPerQuarter;
    } else if (event.kind == EventKind::Channel) {
      MidiMessage message = event.message;
      message.micros = micros();
      piece.messages.push_back(message);
    }
  }
  piece.lengthMicros = micros();
}

bool ValidDivision(std::uint16_t division) {
  if (division & 0x8000) {
    const int fps = -static_cast<std::int8_t>(division >> 8);
    return (fps == 24 || fps == 25 || fps == 29 || fps == 30) && (division & 0xFF) != 0;
  }
  return division != 0;
}

}  // namespace

std::optional<MidiPiece> ParseStandardMidiFile(std::string_view bytes) {
  BigEndianReader in(bytes);
  if (in.Take(4) != "MThd") return std::nullopt;
  const std::uint32_t headerLength = in.BigEndian(4);
  if (!in.ok() || headerLength < 6) return std::nullopt;
  const std::uint16_t format = in.BigEndian(2);
  const std::uint16_t trackCount = in.BigEndian(2);
  const std::uint16_t division = in.BigEndian(2);
  in.Skip(headerLength - 6);
  if (!in.ok() || format > 2 || !ValidDivision(division)) return std::nullopt;

  std::vector<TrackEvent> events;
  int tracksFound = 0;
  while (tracksFound < trackCount && !in.AtEnd()) {
    const std::string_view chunkType = in.Take(4);
    const std::uint32_t length = in.BigEndian(4);
    if (!in.ok()) break;
    const std::string_view body = in.Take(length);  // a short last chunk keeps what is there
    if (chunkType != "MTrk") continue;              // unknown chunks are skipped
    ++tracksFound;
    ReadTrack(body, events);
  }
  if (tracksFound == 0) return std::nullopt;

  // Tracks were appended in file order, so a stable sort keeps ties in track order.
  std::stable_sort(events.begin(), events.end(),
                   [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });
  MidiPiece piece;
  AssignTimes(events, division, piece);
  return piece;
}

}  // namespace vor
