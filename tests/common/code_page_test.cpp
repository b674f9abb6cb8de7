#include "common/code_page.h"

#include <gtest/gtest.h>

namespace vor {
namespace {

TEST(CodePage, ShiftJisToUtf8) {
  EXPECT_EQ(SjisToUtf8("\x83\x5c\x81\x40" "a"), "ソ　a");
  EXPECT_EQ(SjisToUtf8("\x87\x40"), "①");  // a code page 932 extension
  EXPECT_EQ(SjisToUtf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");  // a lead byte at the very end
  EXPECT_FALSE(SjisToUtf8Strict("a\xff").has_value());
  EXPECT_EQ(Utf8ToSjis("ソ"), std::string("\x83\x5c"));
}

TEST(CodePage, Utf8ToShiftJisWithStandIns) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string sjis;
    std::vector<std::size_t> replaced;
  } cases[] = {
      {"all expressible", "ソ①ｱa", "\x83\x5c\x87\x40\xb1" "a", {}},
      {"euro sign and emoji", "a€b😀", "a#b#", {1, 5}},
      {"stray bytes, one each", "a\xFF\x80" "b", "a##b", {1, 2}},
      {"cut short at the end", "a\xE3\x81", "a##", {1, 2}},
      {"empty", "", "", {}},
  };
  for (const Case& c : cases) {
    const SjisWithStandIns result = Utf8ToSjisReplacing(c.utf8, "#");
    EXPECT_EQ(result.sjis, c.sjis) << c.name;
    EXPECT_EQ(result.replaced, c.replaced) << c.name;
  }
}

TEST(CodePage, WellFormedUtf8) {
  struct Case {
    const char* name;
    std::string text;
    bool wellFormed;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "#Cg a.bmp\r\n", true},
      {"two, three and four bytes", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"Shift-JIS hiragana", "\x82\xa0\x82\xa2", false},
      {"Shift-JIS kanji with a high lead byte", "\xE0\x40", false},
      {"stray continuation byte", "a\x80", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut short at the end", "a\xE3\x81", false},
      {"lead byte then ASCII", "\xE3\x41\x42", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWellFormedUtf8(c.text), c.wellFormed) << c.name;
}

}  // namespace
}  // namespace vor
