/*
 * Builds the text of error reports and routes any exception an action raises to a reporting
 * function.
 */
#include "frontend/error_text.h"

#include <new>

#include "common/errors.h"

namespace vor {
namespace {

// The last code point of UTF-8 text; 0 for empty text, the lead byte of a cut one.
char32_t LastCodePoint(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t start = utf8.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
  const auto lead = static_cast<unsigned char>(utf8[start]);
  const std::size_t length = utf8.size() - start;
  char32_t cp = lead;
  // The sequence is decoded only when its length matches the lead byte; for example, C3 A9 gives
  // 0xE9.
  if (lead >= 0xF0 && length == 4) cp = lead & 0x07;
  else if (lead >= 0xE0 && length == 3) cp = lead & 0x0F;
  else if (lead >= 0xC0 && length == 2) cp = lead & 0x1F;
  else return lead;
  for (std::size_t i = start + 1; i < utf8.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  return cp;
}

}  // namespace

std::string ErrorReportText(std::string_view messageUtf8) {
  std::string text(messageUtf8);
  // A message ending in "。" (above ".") gets a ".", while one ending in "!" or "." does not; an
  // empty message gives 0 and stays empty.
  if (LastCodePoint(messageUtf8) > U'.') text += '.';
  return text;
}

std::string ErrorMessageOf(const std::exception& error) {
  if (dynamic_cast<const Error*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "メモリが不足しています";
  const std::string detail = error.what();
  return "予期しないエラーが発生しました" + (detail.empty() ? std::string() : " (" + detail + ")");
}

void RunReportingErrors(const std::function<void()>& action, void (*report)(const std::exception&)) {
  try {
    action();
  } catch (const std::exception& e) {
    report(e);
  } catch (...) {
    // Anything thrown that is not a std::exception is reported as an UnknownError.
    report(UnknownError());
  }
}

}  // namespace vor
