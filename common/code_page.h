// Shift-JIS (code page 932) to and from UTF-8, through tables made ahead of time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

// Every byte sequence converts: an invalid one becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// Empty when `sjis` holds a byte sequence that is not code page 932.
std::optional<std::string> SjisToUtf8Strict(std::string_view sjis);
// Empty when `utf8` holds a character that code page 932 cannot express.
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

struct SjisWithStandIns {
  std::string sjis;
  std::vector<std::size_t> replaced;  // offset in the UTF-8 text of each replaced character
};
// Converts every character of `utf8` that code page 932 can express and puts `standIn`
// in place of each one it cannot (and of each byte that begins no UTF-8 character).
SjisWithStandIns Utf8ToSjisReplacing(std::string_view utf8, std::string_view standIn);

// Appends the UTF-8 form of a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t codePoint);

// Whether `text` is well-formed UTF-8: no stray continuation byte, no overlong form,
// no surrogate, nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view text);

}  // namespace vor
