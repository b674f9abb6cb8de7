#include "common/code_page.h"

#include <iconv.h>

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

  // Converts `in`; on a byte it cannot take, calls `onInvalid` (which may append a
  // stand-in) and skips one byte, or stops when it returns false.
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
      if (!onInvalid(out)) return false;
      ++src;
      --srcLeft;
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
  converter.Run(sjis, out, [](std::string& o) {
    o += kReplacement;
    return true;
  });
  return out;
}

std::optional<std::string> SjisToUtf8Strict(std::string_view sjis) {
  std::string out;
  Converter converter("UTF-8", "CP932");
  if (!converter.Ok() || !converter.Run(sjis, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Converter converter("CP932", "UTF-8");
  if (!converter.Ok() || !converter.Run(utf8, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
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
