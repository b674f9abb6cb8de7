#include "common/code_page.h"

#include "common/code_page_table.h"

namespace vor {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The code point of the character at `at`, and how many bytes it takes; kNone when the
// bytes there are no character, in which case the caller moves on by one byte.
struct Decoded {
  std::uint16_t codePoint;
  std::size_t length;
};

Decoded DecodeShiftJis(std::string_view sjis, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(sjis[at]);
  const std::uint16_t single = cp932::kSingleByte[lead];
  if (single != cp932::kNone) return {single, 1};
  if (at + 1 >= sjis.size()) return {cp932::kNone, 1};
  const int row = lead >= 0x81 && lead <= 0x9F ? lead - 0x81 : lead >= 0xE0 && lead <= 0xFC ? lead - 0xE0 + 31 : -1;
  const unsigned char trail = static_cast<unsigned char>(sjis[at + 1]);
  if (row < 0 || trail < cp932::kFirstTrail || trail > cp932::kLastTrail) return {cp932::kNone, 1};
  const std::uint16_t pair = cp932::kDoubleByte[row][trail - cp932::kFirstTrail];
  return {pair, pair == cp932::kNone ? std::size_t{1} : std::size_t{2}};
}


// Converts `sjis`, calling `onInvalid` for a byte that begins no character; it may
// append a replacement and go on past that one byte, or stop the conversion.
template <typename OnInvalid>
bool ConvertShiftJis(std::string_view sjis, std::string& out, OnInvalid onInvalid) {
  // Japanese text takes at most one and a half times its Shift-JIS length in UTF-8.
  out.reserve(sjis.size() + sjis.size() / 2);
  for (std::size_t i = 0; i < sjis.size();) {
    const Decoded decoded = DecodeShiftJis(sjis, i);
    if (decoded.codePoint == cp932::kNone) {
      if (!onInvalid(out)) return false;
    } else {
      AppendUtf8(out, decoded.codePoint);
    }
    i += decoded.length;
  }
  return true;
}

// The code point of the well-formed UTF-8 character at `at`, which is `length` bytes long.
char32_t DecodeUtf8(std::string_view utf8, std::size_t at, std::size_t length) {
  const auto byteAt = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[at + k])); };
  switch (length) {
    case 1: return byteAt(0);
    case 2: return (byteAt(0) & 0x1F) << 6 | (byteAt(1) & 0x3F);
    case 3: return (byteAt(0) & 0x0F) << 12 | (byteAt(1) & 0x3F) << 6 | (byteAt(2) & 0x3F);
    default: return (byteAt(0) & 0x07) << 18 | (byteAt(1) & 0x3F) << 12 | (byteAt(2) & 0x3F) << 6 | (byteAt(3) & 0x3F);
  }
}

// The length of the well-formed UTF-8 character at `at`; 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(at);
  std::size_t length = 0;
  // The range the second byte must fall in rules out overlong forms, surrogates
  // and code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (length > text.size() - at) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byteAt(at + k);
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
  }
  return length;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  ConvertShiftJis(sjis, out, [](std::string& o) {
    o += kReplacement;
    return true;
  });
  return out;
}

std::optional<std::string> SjisToUtf8Strict(std::string_view sjis) {
  std::string out;
  if (!ConvertShiftJis(sjis, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
}

namespace {

// Encodes `utf8` into `out`; where a character has no code or a byte begins none,
// `onUnmappable(out, offset, length)` may append a replacement and returns whether to go
// on (`length` is 1 for a stray byte).
template <typename OnUnmappable>
bool EncodeShiftJis(std::string_view utf8, std::string& out, OnUnmappable onUnmappable) {
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = Utf8Length(utf8, i);
    if (length == 0) {
      if (!onUnmappable(out, i, 1)) return false;
      ++i;
      continue;
    }
    const char32_t codePoint = DecodeUtf8(utf8, i, length);
    const std::size_t at = i;
    i += length;
    if (codePoint >= cp932::kFirstDropped && codePoint <= cp932::kLastDropped) continue;
    const std::uint16_t sjis =
        codePoint > 0xFFFF ? cp932::kNone : cp932::kEncodeBlocks[cp932::kEncodeBlockOf[codePoint >> 8]][codePoint & 0xFF];
    if (sjis == cp932::kNone) {
      if (!onUnmappable(out, at, length)) return false;
      continue;
    }
    if (sjis > 0xFF) out += static_cast<char>(sjis >> 8);
    out += static_cast<char>(sjis & 0xFF);
  }
  return true;
}

}  // namespace

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  std::string out;
  if (!EncodeShiftJis(utf8, out, [](std::string&, std::size_t, std::size_t) { return false; })) return std::nullopt;
  return out;
}

SjisWithStandIns Utf8ToSjisReplacing(std::string_view utf8, std::string_view standIn) {
  SjisWithStandIns result;
  EncodeShiftJis(utf8, result.sjis, [&](std::string& out, std::size_t offset, std::size_t) {
    out += standIn;
    result.replaced.push_back(offset);
    return true;
  });
  return result;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8Length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace vor
