/*
 * Checks conversion between Shift-JIS (code page 932) and UTF-8 in both directions. Hand-picked
 * cases cover lenient decoding that puts U+FFFD in place of bad bytes, strict decoding that
 * returns no value, encoding that writes a given mark and records where it did, the choice among
 * duplicate codes, and input the encoder must refuse. A fixture then compares every one- and
 * two-byte code, every Unicode scalar and seeded random text against the C library's iconv, and
 * skips itself when iconv has no CP932 converter. A last table checks the UTF-8 well-formedness
 * test.
 */
#include "common/code_page.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/iconv_code_page.h"

namespace vor {
namespace {

TEST(CodePage, ShiftJisToUtf8) {
  EXPECT_EQ(SjisToUtf8("\x83\x5c\x81\x40" "a"), "ソ　a");
  EXPECT_EQ(SjisToUtf8("\x87\x40"), "①");  // a code page 932 extension
  // The bad byte becomes U+FFFD, written as the three bytes EF BF BD, and decoding goes on with
  // the "b" after it.
  EXPECT_EQ(SjisToUtf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");  // a lead byte at the very end
  // The strict form gives an empty optional where the lenient one would have put U+FFFD.
  EXPECT_FALSE(SjisToUtf8Strict("a\xff").has_value());
  EXPECT_EQ(Utf8ToSjis("ソ"), std::string("\x83\x5c"));
}

TEST(CodePage, Utf8ToShiftJisWithStandIns) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string sjis;
    // Byte offsets into the UTF-8 input of each replaced piece. In "a€b😀" the euro sign starts at
    // 1 and, after its three bytes and "b", the emoji starts at 5.
    std::vector<std::size_t> replaced;
  } cases[] = {
      {"all expressible", "ソ①ｱa", "\x83\x5c\x87\x40\xb1" "a", {}},
      {"euro sign and emoji", "a€b😀", "a#b#", {1, 5}},
      {"stray bytes, one each", "a\xFF\x80" "b", "a##b", {1, 2}},
      {"cut short at the end", "a\xE3\x81", "a##", {1, 2}},
      {"empty", "", "", {}},
  };
  for (const Case& c : cases) {
    // A malformed sequence gets one mark per byte, so the cut-short case yields "a##" with offsets
    // 1 and 2.
    const SjisWithStandIns result = Utf8ToSjisReplacing(c.utf8, "#");
    EXPECT_EQ(result.sjis, c.sjis) << c.name;
    EXPECT_EQ(result.replaced, c.replaced) << c.name;
  }
}

TEST(CodePage, EncodingPicksOneOfDuplicateCodes) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string sjis;
  } cases[] = {
      {"NEC row 13 over the IBM extension", "\u2160", "\x87\x54"},          // Roman numeral one
      {"IBM extension over NEC's copy of it", "\u7E8A", "\xFA\x5C"},       // kanji in both
      {"JIS row 2 over both extensions", "\u2235", "\x81\xE6"},            // because
      {"one-way: yen sign", "\u00A5", "\x5C"},
      {"one-way: minus sign", "\u2212", "\x81\x7C"},
      {"one-way: wave dash", "\u301C", "\x81\x60"},
      {"user-defined area", "\uE000", "\xF0\x40"},
      {"tag characters are dropped", "a\U000E0001b", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.name;
  // Two different byte pairs decode to the same character, but encoding that character gives back
  // only one of them, the one in the case above.
  EXPECT_EQ(SjisToUtf8("\xED\x40\xFA\x5C"), "\u7E8A\u7E8A");
}

// Utf8ToSjis gives no value for malformed UTF-8 or for any character code page 932 lacks, unlike
// Utf8ToSjisReplacing.
TEST(CodePage, RejectsWhatItCannotExpress) {
  const std::string cases[] = {
      "\u00E9",          // Latin small e with acute
      "\U0001F600",      // outside the basic plane
      "\xC0\xAF",        // overlong slash
      "\xED\xA0\x80",    // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF8\x88\x80\x80\x80",  // five bytes
      "a\xE3\x81",       // cut short at the end
      "\x80",            // stray continuation byte
  };
  for (const std::string& utf8 : cases) EXPECT_FALSE(Utf8ToSjis(utf8).has_value()) << testing::PrintToString(utf8);
}

// Every single- and double-byte code, every Unicode scalar, and random mixtures convert
// as the C library's iconv converts them, invalid bytes and unmappable characters included.
class CodePageAgainstIconv : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp stops the test body from running, so a missing converter counts as
    // skipped, not failed.
    if (!iconv_.Present()) GTEST_SKIP() << "the C library has no CP932 converter";
  }
  vor::test::IconvCodePage iconv_;
};

TEST_F(CodePageAgainstIconv, EveryOneAndTwoByteCode) {
  int mismatches = 0;
  for (int first = 0; first < 256; ++first) {
    // A second value of -1 means a single byte, which tests each lone lead byte as well as each
    // pair.
    for (int second = -1; second < 256; ++second) {
      std::string sjis(1, static_cast<char>(first));
      if (second >= 0) sjis += static_cast<char>(second);
      // Lenient and strict results must both agree, since they treat bad bytes differently.
      const bool same = SjisToUtf8(sjis) == iconv_.SjisToUtf8(sjis) &&
                        SjisToUtf8Strict(sjis) == iconv_.SjisToUtf8Strict(sjis);
      // Only the first five mismatches are reported to keep the output short; the count still
      // covers all of them.
      if (!same && ++mismatches <= 5) ADD_FAILURE() << "bytes " << testing::PrintToString(sjis);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(CodePageAgainstIconv, EveryUnicodeScalar) {
  int mismatches = 0;
  int mapped = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates have no well-formed UTF-8 form, so they are left out.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    // Builds the UTF-8 bytes by hand: U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
    if (c < 0x80) {
      utf8 = {static_cast<char>(c)};
    } else if (c < 0x800) {
      utf8 = {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    const std::optional<std::string> expected = iconv_.Utf8ToSjis(utf8);
    mapped += expected.has_value();
    if (Utf8ToSjis(utf8) != expected && ++mismatches <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<int>(c);
  }
  EXPECT_EQ(mismatches, 0);
  // Without this check, an iconv that mapped almost nothing would agree with an equally empty
  // table.
  EXPECT_GT(mapped, 9000);  // the table holds the whole code page, not a few rows of it
}

TEST_F(CodePageAgainstIconv, RandomText) {
  // A fixed seed makes the same inputs come back on every run, so a failure can be reproduced.
  std::mt19937 random(932);
  // Bytes weighted towards Shift-JIS text: ASCII, lead bytes, trail bytes, half-width kana.
  const std::vector<unsigned char> likely = {0x00, 0x20, 0x41, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x87,
                                             0x9F, 0xA0, 0xA1, 0xDF, 0xE0, 0xED, 0xEE, 0xF0, 0xFA, 0xFC, 0xFD, 0xFF};
  for (int round = 0; round < 3000; ++round) {
    std::string sjis;
    // Lengths run from 0 to 23, so empty input is included.
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i)
      sjis += static_cast<char>(random() % 2 ? likely[random() % likely.size()] : random() % 256);
    ASSERT_EQ(SjisToUtf8(sjis), iconv_.SjisToUtf8(sjis)) << testing::PrintToString(sjis);
    ASSERT_EQ(SjisToUtf8Strict(sjis), iconv_.SjisToUtf8Strict(sjis)) << testing::PrintToString(sjis);
    // The same bytes read as UTF-8: mostly malformed, now and then Japanese text.
    ASSERT_EQ(Utf8ToSjis(sjis), iconv_.Utf8ToSjis(sjis)) << testing::PrintToString(sjis);
    // Decoded text holds real characters and U+FFFD, which gives the encoder a different mix than
    // the raw bytes.
    const std::string utf8 = SjisToUtf8(sjis);
    ASSERT_EQ(Utf8ToSjis(utf8), iconv_.Utf8ToSjis(utf8)) << testing::PrintToString(utf8);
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
