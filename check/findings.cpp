/*
 * Collects a checker's findings and turns them into text. Findings keeps them in the order they
 * were added, and Sorted returns a copy ordered by line. FormatFinding renders one finding as a
 * compiler-style line and FormatFindingJson as a JSON object. File names and messages both pass
 * through Escaped, which walks the text one character at a time with CharacterAt, so bytes that
 * are not UTF-8 and control characters come out as visible escapes. The remaining helpers build
 * pieces of messages: quoted story text, I/O error words, lists of choices, grouped numbers and
 * shortened lists.
 */
#include "check/findings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/code_page.h"

namespace vor::check {

void Findings::Add(int line, Severity severity, std::string code, std::string message) {
  // Finding's members run line, severity, message, code, so the message comes before the code here
  // even though the parameters put code first.
  all_.push_back({line, severity, std::move(message), std::move(code)});
}

std::vector<Finding> Findings::Sorted() const {
  std::vector<Finding> sorted = all_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return sorted;
}

int Findings::ErrorCount() const {
  return static_cast<int>(std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

namespace {

const char* SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

}  // namespace

namespace {

struct Character {
  std::uint32_t code = 0;
  std::size_t length = 1;
  bool valid = false;  // false: `code` is the one byte at hand, which is not UTF-8
};

Character CharacterAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
  // 11110xxx is 4; a continuation byte or any byte from 0xF8 up gives 0.
  const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  // A sequence cut off by the end of the text, or one IsWellFormedUtf8 rejects, is reported as its
  // first byte alone.
  if (length == 0 || at + length > text.size() || !IsWellFormedUtf8(text.substr(at, length)))
    return {byte, 1, false};
  // The mask drops the length bits of the lead byte: C3 A9 gives (0xC3 & 0x1F) << 6 | (0xA9 &
  // 0x3F) = 0xE9.
  std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  return {code, length, true};
}

bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

std::string Hex(const char* format, std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

// `text` with what a reader of it must not receive raw escaped: in a JSON string also
// quotes and backslashes, and a byte that is not UTF-8 as the text "\xNN" (JSON itself
// can name only characters).
std::string Escaped(std::string_view text, bool json) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Character character = CharacterAt(text, at);
    if (!character.valid)
      out += Hex(json ? "\\\\x%02X" : "\\x%02X", character.code);
    else if (IsControl(character.code))
      out += Hex(json ? "\\u%04x" : character.code < 0x80 ? "\\x%02X" : "\\u%04X", character.code);
    else if (json && (text[at] == '"' || text[at] == '\\'))
      out.append("\\").append(1, text[at]);
    else
      out.append(text.substr(at, character.length));
    // Invalid bytes advance by one, so a bad byte never swallows the valid text after it.
    at += character.length;
  }
  return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Escaped(text, false); }

std::string FormatFinding(std::string_view fileName, const Finding& finding) {
  std::string text = Printable(fileName);
  if (finding.line > 0) text.append(":").append(std::to_string(finding.line));
  text.append(": ").append(SeverityName(finding.severity)).append(": ").append(Printable(finding.message));
  return text;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal prepended to a
// temporary string.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  out.append(Escaped(text, true)).append("\"");
  return out;
}

std::string FormatFindingJson(std::string_view fileName, const Finding& finding) {
  std::string text = "{\"file\": ";
  // JSON always carries the line, 0 included.
  text.append(JsonString(fileName)).append(", \"line\": ").append(std::to_string(finding.line));
  text.append(", \"severity\": \"").append(SeverityName(finding.severity)).append("\", \"code\": ");
  text.append(JsonString(finding.code)).append(", \"message\": ").append(JsonString(finding.message)).append("}");
  return text;
}

// The text is converted but not escaped; FormatFinding and JsonString escape the whole message
// later.
std::string Quoted(std::string_view sjis) {
  std::string out = "\"";
  out.append(SjisToUtf8(sjis)).append("\"");
  return out;
}

std::string ReaderSees(std::string_view boxText) {
  std::string text = "the reader sees 「";
  text += boxText;
  text += "」";
  return text;
}

std::string IoProblem(int code) {
  switch (code) {
    case 2: return "no such file";
    case 3: return "not a valid file name";
    case 4: return "too many open files";
    case 5: return "access denied";
    case 100: return "the file ends early";
    case 101: return "the disk is full";
    default: return "input/output error " + std::to_string(code);
  }
}

std::string EitherOf(const std::vector<std::string>& names) {
  // Names past the third are dropped: {a, b, c, d} gives "a", "b" or "c". An empty list gives "".
  const std::size_t listed = std::min<std::size_t>(names.size(), 3);
  std::string text;
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) text += i + 1 == listed ? " or " : ", ";
    text.append("\"").append(names[i]).append("\"");
  }
  return text;
}

std::string Count(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits from it to the end number a multiple of three:
    // for 9998, i = 1 leaves 3, giving 9,998.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string ShortList(const std::vector<std::string>& items, std::size_t shown) {
  std::string text;
  const std::size_t listed = std::min(items.size(), shown);
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  // Ten items with shown = 5 give the first five, then " and 5 more".
  if (items.size() > listed) text += " and " + Count(items.size() - listed) + " more";
  return text;
}

}  // namespace vor::check
