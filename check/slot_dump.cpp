/*
 * Turns a slot file's raw bytes into a listing of one field a line and flags values the player
 * would refuse or stumble on. DumpSlot refuses files shorter than SaveRecord::kSize before
 * decoding. Otherwise it decodes the record, describes it, checks the choice entries' stored
 * length bytes on the raw bytes, and then checks the decoded values.
 */
#include "check/slot_dump.h"

#include <cstdio>

#include "engine/save_record.h"
#include "frontend/window_metrics.h"
#include "common/errors.h"
#include "common/code_page.h"

namespace vor::check {
namespace {

// The window's choice labels; the record's entries past them are never read.
constexpr std::int32_t kShownChoices = window::kChoiceLabels;

// Story text as UTF-8 in quotes, line breaks and other control bytes escaped.
std::string Shown(std::string_view sjis) {
  std::string out = "\"";
  // Converts first, then escapes byte by byte: CR, LF, quote and backslash get backslash forms,
  // other bytes below 0x20 and 0x7F become \xHH, and bytes from 0x80 up, the UTF-8 of other
  // characters, pass unchanged.
  for (const char c : SjisToUtf8(sjis)) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else out += c;
  }
  return out + "\"";
}

std::string Field(const std::string& name, const std::string& value) {
  std::string line = name;
  // Pads the name to 18 columns with at least one space: "size" gets 14 spaces, a 20-character
  // name gets one.
  line.resize(std::max<std::size_t>(name.size() + 1, 18), ' ');
  return line + value + "\n";
}

void CheckLengthBytes(std::string_view bytes, Findings& findings) {
  namespace o = save_offset;
  // Each choice entry is a length byte followed by kShortText bytes, so entry k starts k * kEntry
  // past its array's offset.
  constexpr std::size_t kEntry = SaveRecord::kShortText + 1;
  for (std::int32_t k = 0; k < kShownChoices; ++k) {
    const auto at = static_cast<std::size_t>(k) * kEntry;
    for (const auto& [name, offset] : {std::pair{"caption", o::ChoiceCaptions + at}, std::pair{"target", o::ChoiceTargets + at}}) {
      const unsigned length = static_cast<unsigned char>(bytes[offset]);
      if (length > SaveRecord::kShortText)
        findings.Error(0, "slot-length-byte", "choice " + std::to_string(k) + " " + name + ": length byte " + std::to_string(length) +
                              " is over its field of " + std::to_string(SaveRecord::kShortText) + " bytes");
    }
  }
}

void CheckValues(const SaveRecord& record, std::optional<std::int32_t> lineCount, Findings& findings) {
  // RecordFlaw is given the window's message line count and the last choice index.
  const std::string flaw = RecordFlaw(record, {window::kMessageLines, kShownChoices - 1});
  if (!flaw.empty())
    findings.Error(0, "slot-refused", flaw + ": the player refuses to load it (" + ReaderSees("セーブデータが壊れています") + ")");
  else if (lineCount && record.CurrentLine >= *lineCount)
    findings.Error(0, "slot-past-end", "CurrentLine " + std::to_string(record.CurrentLine) + " lies past the story's " +
                          std::to_string(*lineCount - 1) + " lines: the program ends at the next step");
}

std::string Describe(const SaveRecord& r, std::size_t size) {
  std::string text = Field("size", std::to_string(size) + " bytes");
  // Widened before adding one, so a CurrentLine at the int32 maximum cannot overflow.
  text += Field("CurrentLine", std::to_string(r.CurrentLine) + " (file line " + std::to_string(static_cast<long long>(r.CurrentLine) + 1) + ")");
  text += Field("MessageText", Shown(r.MessageText) + " (" + std::to_string(r.MessageText.size()) + " bytes)");
  text += Field("MessageLineCount", std::to_string(r.MessageLineCount));
  text += Field("Stopped", std::to_string(r.Stopped));
  text += Field("ChoiceActive", std::to_string(r.ChoiceActive));
  for (std::int32_t k = 0; k < kShownChoices; ++k) {
    const auto i = static_cast<std::size_t>(k);
    text += Field("Choice " + std::to_string(k), "visible " + std::to_string(r.ChoiceVisible[i]) + ", width " +
                                                    std::to_string(r.ChoiceWidths[i]) + ", caption " +
                                                    Shown(r.ChoiceCaptions[i]) + ", target " + Shown(r.ChoiceTargets[i]));
  }
  text += Field("CurrentCg", Shown(r.CurrentCg));
  text += Field("CurrentMidi", Shown(r.CurrentMidi));
  return text;
}

}  // namespace

SlotDump DumpSlot(std::string_view bytes, std::optional<std::int32_t> lineCount) {
  SlotDump dump;
  // Decode is reached only with at least kSize bytes; the size of a longer file is not flagged.
  if (bytes.size() < SaveRecord::kSize) {
    dump.text = Field("size", std::to_string(bytes.size()) + " bytes");
    dump.findings.Error(0, "slot-size", "a slot file holds 2,776 bytes; this one has " + std::to_string(bytes.size()) +
                                            ", so loading it fails (" + ReaderSees(InOutError::MessageFor(100)) + ")");
    return dump;
  }
  const SaveRecord record = SaveRecord::Decode(bytes);
  dump.text = Describe(record, bytes.size());
  CheckLengthBytes(bytes, dump.findings);
  CheckValues(record, lineCount, dump.findings);
  return dump;
}

}  // namespace vor::check
