#include "engine/script_encoding.h"

#include <algorithm>
#include <optional>

#include "common/code_page.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "common/file_names.h"
#include "common/shift_jis_text.h"

namespace vor {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

unsigned char ByteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Well-formed input only.
std::size_t Utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

char32_t DecodeUtf8(std::string_view character) {
  const std::size_t length = character.size();
  // U+FFFD comes back for a piece whose length disagrees with its lead byte or that is ill-formed,
  // such as a lone continuation byte.
  if (length == 0 || Utf8Length(ByteAt(character, 0)) != length || !IsWellFormedUtf8(character)) return 0xFFFD;
  if (length == 1) return ByteAt(character, 0) < 0x80 ? ByteAt(character, 0) : 0xFFFD;
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four; C3 A9 gives (3 << 6) | 0x29 = U+00E9.
  char32_t cp = ByteAt(character, 0) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (ByteAt(character, k) & 0x3F);
  return cp;
}

// Kanji of the second level and the vendor extensions: rare in ordinary text.
bool IsRareKanji(unsigned char lead, unsigned char trail) { return (lead << 8 | trail) >= 0x989F; }

// How unlike ordinary Japanese `sjis` reads as Shift-JIS: a rare kanji counts one, and
// so does a half-width katakana right after a double-byte character.
long ShiftJisOddity(std::string_view sjis) {
  long oddity = 0;
  bool afterDoubleByte = false;
  for (std::size_t i = 0; i < sjis.size();) {
    const unsigned char byte = ByteAt(sjis, i);
    // A lead byte in the last position has no trail byte and is counted as a single byte.
    if (IsLeadByte(byte) && i + 1 < sjis.size()) {
      if (IsRareKanji(byte, ByteAt(sjis, i + 1))) ++oddity;
      afterDoubleByte = true;
      i += 2;
      continue;
    }
    if (byte >= 0xA1 && byte <= 0xDF && afterDoubleByte) ++oddity;
    afterDoubleByte = false;
    ++i;
  }
  return oddity;
}

// The same for well-formed `utf8` read as UTF-8, given its conversion: a character
// Shift-JIS cannot hold counts three, a Latin, Greek or Cyrillic one (what half-width
// katakana pairs become) two, a rare kanji one.
long Utf8Oddity(std::string_view utf8, const SjisWithStandIns& converted) {
  long oddity = 0;
  std::size_t nextReplaced = 0, j = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = std::min(Utf8Length(ByteAt(utf8, i)), utf8.size() - i);
    const std::size_t sjisLength = j < converted.sjis.size() && IsLeadByte(ByteAt(converted.sjis, j)) ? 2 : 1;
    // The replaced offsets are UTF-8 byte offsets in rising order, so one cursor moves through
    // them.
    if (nextReplaced < converted.replaced.size() && converted.replaced[nextReplaced] == i) {
      oddity += 3;
      ++nextReplaced;
    } else if (const char32_t cp = DecodeUtf8(utf8.substr(i, length)); cp >= 0x80 && cp < 0x800) {
      oddity += 2;
    } else if (sjisLength == 2 && j + 1 < converted.sjis.size() &&
               IsRareKanji(ByteAt(converted.sjis, j), ByteAt(converted.sjis, j + 1))) {
      ++oddity;
    }
    i += length;
    j += sjisLength;
  }
  return oddity;
}

bool HasLongUtf8Character(std::string_view utf8) {
  // A byte of 0xE0 or above begins a character of three or four bytes.
  return std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

struct Reading {
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;
  std::optional<SjisWithStandIns> converted;  // for UTF-8
};

Reading ReadingOf(std::string_view fileBytes) {
  const auto convert = [](std::string_view utf8) { return Utf8ToSjisReplacing(utf8, kStandInCharacter); };
  if (fileBytes.starts_with(kByteOrderMark))
    return {ScriptEncoding::Utf8WithByteOrderMark, convert(fileBytes.substr(kByteOrderMark.size()))};
  // The empty Reading means Shift-JIS.
  if (!HasNonAscii(fileBytes) || !IsWellFormedUtf8(fileBytes)) return {};
  // Bytes that fail strict Shift-JIS decoding cannot be Shift-JIS, so UTF-8 is the only reading
  // left.
  if (!SjisToUtf8Strict(fileBytes)) return {ScriptEncoding::Utf8, convert(fileBytes)};
  if (!HasLongUtf8Character(fileBytes)) return {};
  SjisWithStandIns converted = convert(fileBytes);
  // A tie keeps Shift-JIS; only a strictly lower UTF-8 score switches.
  if (Utf8Oddity(fileBytes, converted) < ShiftJisOddity(fileBytes)) return {ScriptEncoding::Utf8, std::move(converted)};
  return {};
}

}  // namespace

ScriptEncoding DetectScriptEncoding(std::string_view fileBytes) { return ReadingOf(fileBytes).encoding; }

ScriptBytes ScriptAsShiftJis(std::string fileBytes) {
  Reading reading = ReadingOf(fileBytes);
  // A Shift-JIS file is passed through unchanged, with no replacements.
  if (reading.encoding == ScriptEncoding::ShiftJis) return {std::move(fileBytes), reading.encoding, {}, 0};
  std::string_view utf8 = fileBytes;
  if (reading.encoding == ScriptEncoding::Utf8WithByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  // The count is the full total, even when the list stops at kReplacementsKept.
  ScriptBytes script{std::move(reading.converted->sjis), reading.encoding, {}, reading.converted->replaced.size()};
  int line = 1;
  std::size_t counted = 0;
  for (const std::size_t offset : reading.converted->replaced) {
    if (script.replaced.size() == ScriptBytes::kReplacementsKept) break;
    line += static_cast<int>(std::count(utf8.begin() + static_cast<std::ptrdiff_t>(counted),
                                        utf8.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    counted = offset;
    const std::size_t length = std::min(Utf8Length(ByteAt(utf8, offset)), utf8.size() - offset);
    script.replaced.push_back({line, DecodeUtf8(utf8.substr(offset, length))});
  }
  return script;
}

ScriptBytes ReadScriptFile(const std::string& fileName) {
  std::string data;
  if (const int code = ReadWholeFile(ResolveFileName(fileName), data, kMaxScriptFileBytes)) throw InOutError(code);
  return ScriptAsShiftJis(std::move(data));
}

const char* ScriptEncodingName(ScriptEncoding encoding) {
  switch (encoding) {
    case ScriptEncoding::ShiftJis: return "Shift-JIS";
    case ScriptEncoding::Utf8: return "UTF-8";
    case ScriptEncoding::Utf8WithByteOrderMark: return "UTF-8 with byte-order mark";
  }
  // Reached only for a value outside the enumeration, which is named as Shift-JIS.
  return "Shift-JIS";
}

}  // namespace vor
