// The script file as the engine reads it: Shift-JIS bytes. Stories written on Linux
// usually come in UTF-8; such a file is turned into the Shift-JIS bytes the same story
// would hold, so the page, choices, labels and slot files never see the difference.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace vor {

enum class ScriptEncoding { ShiftJis, Utf8, Utf8WithByteOrderMark };

// A character of a UTF-8 script that Shift-JIS cannot hold; the story shows "〓" in
// its place.
struct ReplacedCharacter {
  int line = 0;               // 1-based, counted by LFs
  char32_t codePoint = 0;     // U+FFFD for a byte that begins no UTF-8 character
  friend bool operator==(const ReplacedCharacter&, const ReplacedCharacter&) = default;
};

struct ScriptBytes {
  std::string shiftJis;
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;
  // Every character a UTF-8 script held that Shift-JIS cannot, in file order, up to
  // kReplacementsKept of them; `replacedCount` counts them all.
  std::vector<ReplacedCharacter> replaced;
  std::size_t replacedCount = 0;
  static constexpr std::size_t kReplacementsKept = 1000;
};

// "〓" in Shift-JIS: what the page shows for a character Shift-JIS cannot hold.
inline constexpr std::string_view kStandInCharacter = "\x81\xAC";

// Which encoding a script file's bytes are in. UTF-8 when they begin with the UTF-8
// byte-order mark; Shift-JIS when they are not well-formed UTF-8 or are ASCII alone;
// UTF-8 when they are not Shift-JIS. Bytes that are both are read the way that gives
// the more ordinary Japanese: Shift-JIS half-width katakana pair up as two-byte UTF-8
// (Latin, Greek, Cyrillic letters), and a rarer kanji before one makes a three-byte
// character (often one Shift-JIS cannot hold), while UTF-8 kana and common kanji read
// as Shift-JIS turn into rare kanji followed by half-width katakana. Text without a
// character of three or more UTF-8 bytes stays Shift-JIS.
ScriptEncoding DetectScriptEncoding(std::string_view fileBytes);

// The file's bytes in Shift-JIS: unchanged for a Shift-JIS file, converted (without
// the byte-order mark) for a UTF-8 one, with "〓" for each character Shift-JIS cannot
// hold, listed in `replaced` with its line so that a checker can name it.
ScriptBytes ScriptAsShiftJis(std::string fileBytes);

// Reads the script `fileName` (a story name, resolved on the disk) whole and returns
// it in Shift-JIS. Raises the input/output error when it cannot be read.
ScriptBytes ReadScriptFile(const std::string& fileName);

// How a reader is told which encoding was read: "Shift-JIS", "UTF-8", ...
const char* ScriptEncodingName(ScriptEncoding encoding);

}  // namespace vor
