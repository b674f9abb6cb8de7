#include "engine/script_encoding.h"

#include <algorithm>
#include <optional>

#include "common/code_page.h"
#include "common/file_size_limits.h"
#include "common/file_system.h"
#include "common/file_names.h"

namespace vor {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The first character of `utf8Line` that code page 932 cannot express.
std::string FirstInexpressibleCharacter(std::string_view utf8Line) {
  for (std::size_t i = 0; i < utf8Line.size();) {
    std::size_t length = 1;
    while (i + length < utf8Line.size() && (static_cast<unsigned char>(utf8Line[i + length]) & 0xC0) == 0x80) ++length;
    const std::string_view character = utf8Line.substr(i, length);
    if (!Utf8ToSjis(character)) return IsWellFormedUtf8(character) ? std::string(character) : "";
    i += length;
  }
  return {};
}

// Converts line by line only once the whole text has failed, to name the line.
[[noreturn]] void RaiseForFirstBadLine(std::string_view utf8) {
  int line = 1;
  for (std::size_t begin = 0; begin <= utf8.size(); ++line) {
    std::size_t end = utf8.find('\n', begin);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view text = utf8.substr(begin, end - begin);
    if (!Utf8ToSjis(text)) throw ScriptEncodingError(line, FirstInexpressibleCharacter(text));
    begin = end + 1;
  }
  throw ScriptEncodingError(line - 1, "");
}

}  // namespace

ScriptEncodingError::ScriptEncodingError(int line, const std::string& characterUtf8)
    : Error("『dat\\1.txt』の" + std::to_string(line) + "行目に Shift-JIS で表せない文字" +
            (characterUtf8.empty() ? std::string() : "「" + characterUtf8 + "」") + "があります"),
      line_(line) {}

ScriptEncoding DetectScriptEncoding(std::string_view fileBytes) {
  if (fileBytes.starts_with(kByteOrderMark)) return ScriptEncoding::Utf8WithByteOrderMark;
  if (HasNonAscii(fileBytes) && IsWellFormedUtf8(fileBytes)) return ScriptEncoding::Utf8;
  return ScriptEncoding::ShiftJis;
}

ScriptBytes ScriptAsShiftJis(std::string fileBytes) {
  const ScriptEncoding encoding = DetectScriptEncoding(fileBytes);
  if (encoding == ScriptEncoding::ShiftJis) return {std::move(fileBytes), encoding};
  std::string_view utf8 = fileBytes;
  if (encoding == ScriptEncoding::Utf8WithByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  std::optional<std::string> shiftJis = Utf8ToSjis(utf8);
  if (!shiftJis) RaiseForFirstBadLine(utf8);
  return {std::move(*shiftJis), encoding};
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
  return "Shift-JIS";
}

}  // namespace vor
