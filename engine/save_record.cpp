/*
 * Converts the slot record to and from its fixed layout: 32-bit little-endian integers and text
 * fields made of a length byte and a capacity-sized body, each at its save_offset position. Encode
 * starts from kSize zero bytes and writes each field in place; Decode reads the same offsets back
 * without judging them. RecordFlaw is the check a caller applies to a decoded record before the
 * engine acts on it.
 */
#include "engine/save_record.h"

#include <algorithm>

namespace vor {
namespace {

void PutInt32(std::string& out, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<char>((bits >> (8 * b)) & 0xFF);
}

std::int32_t GetInt32(std::string_view in, std::size_t at) {
  std::uint32_t bits = 0;
  for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(b)])) << (8 * b);
  return static_cast<std::int32_t>(bits);
}

// A short string: a length byte, then the text, in a field of capacity + 1 bytes.
void PutShortString(std::string& out, std::size_t at, std::size_t capacity, std::string_view text) {
  // Text is cut by bytes: a 70-byte caption in a 63-byte field stores 63 as its length and its
  // first 63 bytes.
  const std::size_t length = std::min(text.size(), capacity);
  out[at] = static_cast<char>(length);
  // Replacing `length` bytes with as many keeps the record at kSize; the rest of the field stays
  // zero.
  out.replace(at + 1, length, text.substr(0, length));
}

std::string GetShortString(std::string_view in, std::size_t at, std::size_t capacity) {
  // A damaged length byte, such as 200 in a 63-byte field, is read as 63, so the read never leaves
  // the field.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(in[at]), capacity);
  return std::string(in.substr(at + 1, length));
}

// Wider than any window, yet small enough for every sum of label geometry to stay in
// range.
constexpr std::int32_t kMaxChoiceWidth = 0x7FFF;

// A flag byte is valid only as 0 or 1.
bool IsFlag(std::uint8_t value) { return value <= 1; }

}  // namespace

std::string RecordFlaw(const SaveRecord& r, const RecordLimits& limits) {
  if (r.CurrentLine < 0) return "CurrentLine " + std::to_string(r.CurrentLine) + " is negative";
  if (r.MessageLineCount < 0 || r.MessageLineCount > limits.pageLines)
    return "MessageLineCount " + std::to_string(r.MessageLineCount) + " lies outside 0 to " + std::to_string(limits.pageLines);
  if (!IsFlag(r.Stopped)) return "Stopped " + std::to_string(r.Stopped) + " is neither 0 nor 1";
  if (!IsFlag(r.ChoiceActive)) return "ChoiceActive " + std::to_string(r.ChoiceActive) + " is neither 0 nor 1";
  bool offersChoice = false;
  // The number of choice entries to check: lastChoice 7 gives 8; -1 or less gives 0; the result is
  // capped at 15.
  const auto last = std::min<std::size_t>(static_cast<std::size_t>(std::max(limits.lastChoice, -1) + 1), SaveRecord::kChoiceEntries);
  for (std::size_t k = 0; k < last; ++k) {
    const std::string choice = "choice " + std::to_string(k);
    if (!IsFlag(r.ChoiceVisible[k])) return choice + " visible " + std::to_string(r.ChoiceVisible[k]) + " is neither 0 nor 1";
    if (r.ChoiceWidths[k] < 0 || r.ChoiceWidths[k] > kMaxChoiceWidth)
      return choice + " width " + std::to_string(r.ChoiceWidths[k]) + " lies outside 0 to " + std::to_string(kMaxChoiceWidth);
    // A choice counts as offered only when it is visible and has a caption the reader can click.
    if (r.ChoiceVisible[k] == 1 && !r.ChoiceCaptions[k].empty()) offersChoice = true;
  }
  if (r.ChoiceActive == 1 && !offersChoice) return "the choice menu is open without a visible caption";
  return {};
}

std::string SaveRecord::Encode() const {
  namespace o = save_offset;
  // Starting from zeros is what leaves unused bytes and unused entries 0.
  std::string out(kSize, '\0');
  PutInt32(out, o::CurrentLine, CurrentLine);
  PutShortString(out, o::MessageText, kLongText, MessageText);
  PutInt32(out, o::MessageLineCount, MessageLineCount);
  out[o::Stopped] = static_cast<char>(Stopped);
  // All 15 entries are written, whichever of them the engine uses.
  for (std::size_t k = 0; k < kChoiceEntries; ++k) {
    out[o::ChoiceVisible + k] = static_cast<char>(ChoiceVisible[k]);
    PutShortString(out, o::ChoiceCaptions + k * (kShortText + 1), kShortText, ChoiceCaptions[k]);
    PutInt32(out, o::ChoiceWidths + k * 4, ChoiceWidths[k]);
    PutShortString(out, o::ChoiceTargets + k * (kShortText + 1), kShortText, ChoiceTargets[k]);
  }
  out[o::ChoiceActive] = static_cast<char>(ChoiceActive);
  PutShortString(out, o::CurrentCg, kLongText, CurrentCg);
  PutShortString(out, o::CurrentMidi, kLongText, CurrentMidi);
  return out;
}

SaveRecord SaveRecord::Decode(std::string_view in) {
  namespace o = save_offset;
  // Each field is taken as stored; the caller must pass at least kSize bytes, as no length is
  // checked here.
  SaveRecord r;
  r.CurrentLine = GetInt32(in, o::CurrentLine);
  r.MessageText = GetShortString(in, o::MessageText, kLongText);
  r.MessageLineCount = GetInt32(in, o::MessageLineCount);
  r.Stopped = static_cast<std::uint8_t>(in[o::Stopped]);
  for (std::size_t k = 0; k < kChoiceEntries; ++k) {
    r.ChoiceVisible[k] = static_cast<std::uint8_t>(in[o::ChoiceVisible + k]);
    r.ChoiceCaptions[k] = GetShortString(in, o::ChoiceCaptions + k * (kShortText + 1), kShortText);
    r.ChoiceWidths[k] = GetInt32(in, o::ChoiceWidths + k * 4);
    r.ChoiceTargets[k] = GetShortString(in, o::ChoiceTargets + k * (kShortText + 1), kShortText);
  }
  r.ChoiceActive = static_cast<std::uint8_t>(in[o::ChoiceActive]);
  r.CurrentCg = GetShortString(in, o::CurrentCg, kLongText);
  r.CurrentMidi = GetShortString(in, o::CurrentMidi, kLongText);
  return r;
}

}  // namespace vor
