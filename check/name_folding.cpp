#include "check/name_folding.h"

#include <cstdint>
#include <optional>

#include "platform/code_page.h"

namespace vor::check {
namespace {

// The code point at `at` and the byte after it; malformed bytes come back one at a
// time as themselves.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  if (length <= 1 || at + length > text.size()) return {byte, at + 1};
  std::uint32_t code = byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {byte, at + 1};
    code = code << 6 | (next & 0x3F);
  }
  return {code, at + length};
}

void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Fold(std::string_view utf8, bool width, bool letterCase) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    auto [code, next] = DecodeUtf8(utf8, at);
    at = next;
    if (width && code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;
    if (width && code == 0x3000) code = ' ';
    if (letterCase && code >= 'A' && code <= 'Z') code += 'a' - 'A';
    AppendUtf8(code, out);
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t next = DecodeUtf8(text, at).second;
    if (byte >= 0x80 && next == at + 1) return false;
    at = next;
  }
  return true;
}

}  // namespace

std::string FoldCaseAndWidth(std::string_view utf8) { return Fold(utf8, true, true); }

std::string FoldWidth(std::string_view utf8) { return Fold(utf8, true, false); }

const char* HowNamesDiffer(std::string_view utf8a, std::string_view utf8b) {
  return Fold(utf8a, false, true) == Fold(utf8b, false, true) ? "letter case" : "full-width and half-width characters";
}

std::string DiskNameAsUtf8(const std::string& name) { return IsUtf8(name) ? name : platform::SjisToUtf8(name); }

std::string PathAsUtf8(std::string_view path) {
  std::string out;
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(begin, end - begin);
    std::optional<std::string> utf8;
    if (!IsUtf8(name)) utf8 = platform::SjisToUtf8Strict(name);
    out.append(utf8 ? std::string_view(*utf8) : name);
    if (end < path.size()) out += '/';
    begin = end + 1;
  }
  return out;
}

}  // namespace vor::check
