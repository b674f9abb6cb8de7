// The slot file's one record, 2,776 bytes, in the fixed little-endian layout that
// stories' slot files already use, so that existing slot files load unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vor {

struct SaveRecord {
  static constexpr std::size_t kSize = 2776;
  static constexpr std::size_t kChoiceEntries = 15;  // only 0..7 are used
  static constexpr std::size_t kLongText = 255;      // capacity of the page and the media names
  static constexpr std::size_t kShortText = 63;      // capacity of captions and targets

  std::int32_t CurrentLine = 0;
  std::string MessageText;
  std::int32_t MessageLineCount = 0;
  std::uint8_t Stopped = 0;
  std::array<std::uint8_t, kChoiceEntries> ChoiceVisible{};
  std::array<std::string, kChoiceEntries> ChoiceCaptions;
  std::array<std::int32_t, kChoiceEntries> ChoiceWidths{};
  std::array<std::string, kChoiceEntries> ChoiceTargets;
  std::uint8_t ChoiceActive = 0;
  std::string CurrentCg;
  std::string CurrentMidi;

  // Strings longer than their field are cut to it, counting bytes; unused bytes are 0.
  std::string Encode() const;
  // `bytes` must hold at least kSize bytes. A length byte larger than its field is cut
  // to the field, so nothing is read past it.
  static SaveRecord Decode(std::string_view bytes);
};

// What a record must hold to be acted on safely with pages of `pageLines` lines and
// choices 0 to `lastChoice`.
struct RecordLimits {
  std::int32_t pageLines = 0;
  std::int32_t lastChoice = 0;
};

// Why the engine could not act on `record` safely, in a few words; empty when it can.
// A flag other than 0 or 1, a negative position, a page count beyond the page, a width
// no label takes, or a menu shown open that offers nothing to click would leave the
// story stuck or worse. A position past the end of the script is no flaw: the record
// refers to the script only by line index, and the next step there ends the program.
std::string RecordFlaw(const SaveRecord& record, const RecordLimits& limits);

// Field offsets within the record.
namespace save_offset {
constexpr std::size_t CurrentLine = 0;
constexpr std::size_t MessageText = 4;
constexpr std::size_t MessageLineCount = 260;
constexpr std::size_t Stopped = 264;
constexpr std::size_t ChoiceVisible = 265;
constexpr std::size_t ChoiceCaptions = 280;
constexpr std::size_t ChoiceWidths = 1240;
constexpr std::size_t ChoiceTargets = 1300;
constexpr std::size_t ChoiceActive = 2260;
constexpr std::size_t CurrentCg = 2261;
constexpr std::size_t CurrentMidi = 2517;
}  // namespace save_offset

}  // namespace vor
