/*
 * Compares file names loosely. Names are decoded as UTF-8 leniently, with malformed bytes kept one
 * at a time, then folded: full-width ASCII forms and the ideographic space become ASCII, and ASCII
 * letters can be lowered. NearestNames ranks candidates by edit distance over code points and
 * keeps every candidate tied at the smallest distance within a limit set by the name's length.
 * DiskNameAsUtf8 and PathAsUtf8 read names that are not UTF-8 as Shift-JIS so they can be shown
 * and compared.
 */
#include "check/name_folding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "common/code_page.h"

namespace vor::check {
namespace {

// The code point at `at` and the byte after it; malformed bytes come back one at a
// time as themselves.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
  // Only continuation bytes are checked, unlike CharacterAt in findings.cpp. A bad or cut-off
  // sequence returns its lead byte, and decoding resumes at the next byte.
  if (length <= 1 || at + length > text.size()) return {byte, at + 1};
  std::uint32_t code = byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {byte, at + 1};
    code = code << 6 | (next & 0x3F);
  }
  return {code, at + length};
}

// A malformed byte comes back as a code from 0x80 to 0xFF, so it is re-encoded as two bytes (0x93
// becomes C2 93). Folded text is therefore always valid UTF-8.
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
    // U+FF01 to U+FF5E are the full-width forms of '!' to '~': U+FF21 minus 0xFEE0 is 0x41, 'A'.
    // Width is folded before case, so full-width letters are lowered too.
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
    // A byte from 0x80 up that advanced by only one byte was malformed; every valid multi-byte
    // character advances further.
    if (byte >= 0x80 && next == at + 1) return false;
    at = next;
  }
  return true;
}

std::vector<std::uint32_t> CodePoints(std::string_view utf8) {
  std::vector<std::uint32_t> codes;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [code, next] = DecodeUtf8(utf8, at);
    codes.push_back(code);
    at = next;
  }
  return codes;
}

// Edit distance with adjacent transpositions (optimal string alignment).
std::size_t EditDistance(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  // d is a flat table of (|a|+1) rows by (|b|+1) columns, stored row by row.
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      // Swapping two neighbours costs 1, so "ab" and "ba" are 1 apart, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  return at(a.size(), b.size());
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view missing, const std::vector<std::string>& candidates) {
  const std::vector<std::uint32_t> wanted = CodePoints(FoldCaseAndWidth(missing));
  // Names longer than four code points allow distance 2, shorter ones 1. best starts one past the
  // limit, so only candidates within it are kept.
  const std::size_t limit = wanted.size() > 4 ? 2 : 1;
  std::size_t best = limit + 1;
  std::vector<std::string> nearest;
  for (const std::string& candidate : candidates) {
    const std::vector<std::uint32_t> codes = CodePoints(FoldCaseAndWidth(candidate));
    const std::size_t gap = codes.size() > wanted.size() ? codes.size() - wanted.size() : wanted.size() - codes.size();
    // A length difference alone already exceeds the limit, so the distance is not computed.
    if (gap > limit) continue;
    const std::size_t distance = EditDistance(wanted, codes);
    if (distance > best) continue;
    // A closer candidate drops the earlier ties; equal ones keep the order of candidates.
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(candidate);
  }
  return nearest;
}

std::string FoldCaseAndWidth(std::string_view utf8) { return Fold(utf8, true, true); }

std::string FoldWidth(std::string_view utf8) { return Fold(utf8, true, false); }

const char* HowNamesDiffer(std::string_view utf8a, std::string_view utf8b) {
  // Compares with case folding only. The caller uses this only for names whose case-and-width fold
  // matched, so a mismatch here means width.
  return Fold(utf8a, false, true) == Fold(utf8b, false, true) ? "letter case" : "full-width and half-width characters";
}

std::string DiskNameAsUtf8(const std::string& name) { return IsUtf8(name) ? name : SjisToUtf8(name); }

std::string PathAsUtf8(std::string_view path) {
  std::string out;
  // Each '/'-separated part is checked on its own, so a path that mixes UTF-8 and Shift-JIS parts
  // reads correctly; using <= also handles an empty path and a trailing slash.
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(begin, end - begin);
    std::optional<std::string> utf8;
    if (!IsUtf8(name)) utf8 = SjisToUtf8Strict(name);
    out.append(utf8 ? std::string_view(*utf8) : name);
    if (end < path.size()) out += '/';
    begin = end + 1;
  }
  return out;
}

}  // namespace vor::check
