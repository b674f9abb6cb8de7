// Code page 932 through the C library's iconv, converting exactly as the player did
// before it carried its own tables; the tests and the benchmark hold the tables to it.
// Header-only so that the benchmark can use it without the test support library.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace vor::test {

class IconvCodePage {
 public:
  IconvCodePage() : toUtf8_(iconv_open("UTF-8", "CP932")), toSjis_(iconv_open("CP932", "UTF-8")) {}
  ~IconvCodePage() {
    if (toUtf8_ != kFailed) iconv_close(toUtf8_);
    if (toSjis_ != kFailed) iconv_close(toSjis_);
  }
  IconvCodePage(const IconvCodePage&) = delete;
  IconvCodePage& operator=(const IconvCodePage&) = delete;

  // False where the C library has no code page 932 (a system without its converters).
  bool Present() const { return toUtf8_ != kFailed && toSjis_ != kFailed; }

  // An invalid byte becomes U+FFFD.
  std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    Run(toUtf8_, sjis, out, true);
    return out;
  }
  std::optional<std::string> SjisToUtf8Strict(std::string_view sjis) {
    std::string out;
    if (!Run(toUtf8_, sjis, out, false)) return std::nullopt;
    return out;
  }
  std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
    std::string out;
    if (!Run(toSjis_, utf8, out, false)) return std::nullopt;
    return out;
  }

 private:
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

  // Skips one byte past a byte iconv cannot take, appending U+FFFD, when `replace`;
  // otherwise stops there.
  static bool Run(iconv_t cd, std::string_view in, std::string& out, bool replace) {
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
      char buffer[1024];
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (!replace) {
        ok = false;
        break;
      }
      out += "\xEF\xBF\xBD";
      ++src;
      --srcLeft;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return ok;
  }

  iconv_t toUtf8_;
  iconv_t toSjis_;
};

}  // namespace vor::test
