// The script file as the engine reads it: Shift-JIS bytes. Stories written on Linux
// usually come in UTF-8; such a file is turned into the Shift-JIS bytes the same story
// would hold, so the page, choices, labels and slot files never see the difference.
#pragma once

#include <string>

#include "common/errors.h"

namespace vor {

enum class ScriptEncoding { ShiftJis, Utf8, Utf8WithByteOrderMark };

struct ScriptBytes {
  std::string shiftJis;
  ScriptEncoding encoding = ScriptEncoding::ShiftJis;
};

// A UTF-8 script holding a character that code page 932 cannot express.
class ScriptEncodingError : public Error {
 public:
  ScriptEncodingError(int line, const std::string& characterUtf8);
  int Line() const { return line_; }

 private:
  int line_;
};

// Which encoding a script file's bytes are in: UTF-8 when they begin with the UTF-8
// byte-order mark, or are well-formed UTF-8 holding at least one character beyond
// ASCII; Shift-JIS otherwise. Shift-JIS text is practically never well-formed UTF-8:
// its kana and most kanji begin with bytes that UTF-8 allows only inside a character.
ScriptEncoding DetectScriptEncoding(std::string_view fileBytes);

// The file's bytes in Shift-JIS: unchanged for a Shift-JIS file, converted (without
// the byte-order mark) for a UTF-8 one. Raises ScriptEncodingError naming the first
// line, counted by its LFs, with a character code page 932 cannot express.
ScriptBytes ScriptAsShiftJis(std::string fileBytes);

// Reads the script `fileName` (a story name, resolved on the disk) whole and returns
// it in Shift-JIS. Raises the input/output error when it cannot be read.
ScriptBytes ReadScriptFile(const std::string& fileName);

// How a reader is told which encoding was read: "Shift-JIS", "UTF-8", ...
const char* ScriptEncodingName(ScriptEncoding encoding);

}  // namespace vor
