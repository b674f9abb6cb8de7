#include "common/shift_jis_text.h"

#include "common/errors.h"

namespace vor {

std::size_t FindOnCharBoundary(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.empty()) return std::string_view::npos;
  const char first = needle.front();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == first && i >= from && text.compare(i, needle.size(), needle) == 0) return i;
    i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return std::string_view::npos;
}

void SplitString(std::string_view text, std::string_view separator, std::span<std::string> pieces) {
  for (std::string& piece : pieces) piece.clear();
  if (separator.empty()) return;
  // The text with the separator appended: every piece, the last one included, ends
  // in a separator, and whatever follows the last one is dropped.
  std::string rest;
  rest.reserve(text.size() + separator.size());
  rest.append(text).append(separator);
  std::size_t start = 0;
  std::size_t slot = 0;
  for (;;) {
    const std::size_t at = FindOnCharBoundary(std::string_view(rest).substr(start), separator);
    if (at == std::string_view::npos) return;
    At(pieces, static_cast<long long>(slot)) = rest.substr(start, at);
    ++slot;
    start += at + separator.size();
  }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (IsLeadByte(x)) {
      // A double-byte character matches only itself, its trail byte included.
      if (i + 1 >= a.size() || x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    if (lower(x) != lower(y)) return false;
  }
  return true;
}

}  // namespace vor
