/*
 * Tests label and error text: how '&' marks the underlined accelerator character, how line breaks
 * split a caption, when a period ends an error report, and which Japanese message each kind of
 * error yields.
 */
#include "app/label_text.h"

#include <gtest/gtest.h>

#include "app/error_report.h"

#include <new>
#include <stdexcept>

#include "common/errors.h"

namespace vor {
namespace {

struct PrefixCase {
  const char* caption;
  const char* shown;
  // One mark per shown character, so the two strings line up position by position.
  const char* underlines;  // '^' under each underlined character
};

// "&&" shows a literal '&' and underlines nothing, so "&&&x" shows "&x" with only x underlined. A
// trailing lone '&' vanishes. Marks count characters, not bytes, so in "は&い" the underlined い is
// at position 1.
TEST(LabelText, AmpersandIsAnAcceleratorPrefix) {
  const PrefixCase cases[] = {
      {"plain", "plain", "     "},
      {"&File", "File", "^   "},
      {"a&&b", "a&b", "   "},
      {"&&&x", "&x", " ^"},
      {"end&", "end", "   "},
      {"は&い", "はい", " ^"},
  };
  for (const PrefixCase& c : cases) {
    const LabelLine line = ApplyAcceleratorPrefix(QString::fromUtf8(c.caption));
    EXPECT_EQ(line.text, QString::fromUtf8(c.shown)) << c.caption;
    QString marks;
    for (bool underlined : line.underlined) marks += underlined ? u'^' : u' ';
    EXPECT_EQ(marks, QString::fromUtf8(c.underlines)) << c.caption;
  }
}

// \r\n, a lone \r and a lone \n each end a line. A break at the very end adds no empty line, but
// leading breaks do, and an empty caption is still one empty line.
TEST(LabelText, LineBreaksStartNewLines) {
  EXPECT_EQ(SplitLabelLines("one\r\ntwo\r\n"), (QStringList{"one", "two"}));
  EXPECT_EQ(SplitLabelLines("a\rb\nc"), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(SplitLabelLines("\r\n\r\nx"), (QStringList{"", "", "x"}));
  EXPECT_EQ(SplitLabelLines(""), (QStringList{""}));
}

// The comparison is by character code against '.': ')' and '-' sort below it and get none, '.'
// itself gets none, while '/', a digit and katakana sort above and get one. Empty text stays
// empty.
TEST(ErrorReport, APeriodIsAppendedWhenTheLastCharacterSortsAfterIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"範囲チェックエラー", "範囲チェックエラー."},
      {"I/O エラー (5)", "I/O エラー (5)"},
      {"JPEG エラー #42", "JPEG エラー #42."},
      {"done.", "done."},
      {"a-", "a-"},
      {"a/", "a/."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorReportText(message), shown) << message;
}

// A standard library error's what() text is appended in parentheses to the generic message;
// UnknownError gives the generic message alone.
TEST(ErrorReport, ErrorsOfOtherKindsReadAsSentences) {
  EXPECT_EQ(ErrorMessageOf(RangeError()), "範囲チェックエラー");
  EXPECT_EQ(ErrorMessageOf(std::bad_alloc()), "メモリが不足しています");
  EXPECT_EQ(ErrorMessageOf(std::length_error("basic_string")), "予期しないエラーが発生しました (basic_string)");
  EXPECT_EQ(ErrorMessageOf(UnknownError()), "予期しないエラーが発生しました");
}

}  // namespace
}  // namespace vor
