#include "common/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace vor {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per direction and call: iconv keeps shift state in it.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; where it cannot go on, calls `onInvalid(out, offset)`, which may
  // append a stand-in and returns how many bytes to skip, or 0 to stop.
  template <typename OnInvalid>
  bool Run(std::string_view in, std::string& out, OnInvalid onInvalid) {
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      const std::size_t skip = std::min(onInvalid(out, static_cast<std::size_t>(src - in.data())), srcLeft);
      if (skip == 0) return false;
      src += skip;
      srcLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  Converter converter("UTF-8", "CP932");
  if (!converter.Ok()) {
    for (unsigned char c : sjis) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(kReplacement);
    return out;
  }
  converter.Run(sjis, out, [](std::string& o, std::size_t) {
    o += kReplacement;
    return std::size_t{1};
  });
  return out;
}

std::optional<std::string> SjisToUtf8Strict(std::string_view sjis) {
  std::string out;
  Converter converter("UTF-8", "CP932");
  if (!converter.Ok() || !converter.Run(sjis, out, [](std::string&, std::size_t) { return std::size_t{0}; })) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Converter converter("CP932", "UTF-8");
  if (!converter.Ok() || !converter.Run(utf8, out, [](std::string&, std::size_t) { return std::size_t{0}; })) return std::nullopt;
  return out;
}

SjisWithStandIns Utf8ToSjisReplacing(std::string_view utf8, std::string_view standIn) {
  SjisWithStandIns result;
  // The length of the character at `offset`, or 1 for a byte that begins none.
  const auto characterLength = [utf8](std::size_t offset) -> std::size_t {
    const auto lead = static_cast<unsigned char>(utf8[offset]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length <= utf8.size() - offset && IsWellFormedUtf8(utf8.substr(offset, length)) ? length : 1;
  };
  const auto standInFor = [&](std::string& out, std::size_t offset) {
    out += standIn;
    result.replaced.push_back(offset);
    return characterLength(offset);
  };
  Converter converter("CP932", "UTF-8");
  if (!converter.Ok()) {
    for (std::size_t i = 0; i < utf8.size();) {
      if (static_cast<unsigned char>(utf8[i]) < 0x80) {
        result.sjis += utf8[i++];
      } else {
        i += standInFor(result.sjis, i);
      }
    }
    return result;
  }
  converter.Run(utf8, result.sjis, standInFor);
  return result;
}

bool IsWellFormedUtf8(std::string_view text) {
  const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byteAt(i);
    std::size_t length = 0;
    // The range the second byte must fall in rules out overlong forms, surrogates
    // and code points above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      length = 1;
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
      return false;
    }
    if (length > text.size() - i) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char b = byteAt(i + k);
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace vor
