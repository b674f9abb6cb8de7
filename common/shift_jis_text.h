// Shift-JIS aware text helpers. The engine keeps script text as Shift-JIS bytes;
// every search matches only where a character begins.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vor {

// The 16 slots that every line tool fills.
using TokenArray = std::array<std::string, 16>;

// A byte in 0x81-0x9F or 0xE0-0xFC begins a double-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// First occurrence of `needle` in `text` at or after `from`, starting on a character
// boundary; npos when there is none.
std::size_t FindOnCharBoundary(std::string_view text, std::string_view needle, std::size_t from = 0);

// Splits `text` at every `separator` into `pieces` (emptied first); the text after the
// last separator is the last piece. A piece beyond the last slot raises the range error
// after the earlier pieces have been stored.
void SplitString(std::string_view text, std::string_view separator, std::span<std::string> pieces);

// ASCII letters compare equal in either case; every other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vor
