#include "common/shift_jis_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/errors.h"

namespace vor {
namespace {

std::vector<std::string> Pieces(std::string_view text, std::string_view separator) {
  TokenArray slots;
  SplitString(text, separator, slots);
  std::vector<std::string> used(slots.begin(), slots.end());
  while (!used.empty() && used.back().empty()) used.pop_back();
  return used;
}

TEST(SplitString, PiecesBetweenSeparators) {
  struct Case {
    std::string text, separator;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a b", " ", {"a", "b"}},
      {"a  b", " ", {"a", "", "b"}},
      {"///", "//", {}},  // two empty pieces and the dropped rest
      {"text // note", "//", {"text ", " note"}},
      {"caption@label@more", "@", {"caption", "label", "more"}},
      // The full-width space ends in the "@" byte; it is no separator.
      {"\x81\x40x@y", "@", {"\x81\x40x", "y"}},
      // A lead byte swallows the next byte, so no "//" begins inside it.
      {"\x81//x", "//", {"\x81//x"}},
      {"", " ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pieces(c.text, c.separator), c.pieces) << c.text;
}

TEST(SplitString, EmptySeparatorLeavesSlotsEmpty) { EXPECT_TRUE(Pieces("abc", "").empty()); }

TEST(SplitString, SeventeenthPieceRaisesRangeErrorAfterStoringSixteen) {
  TokenArray slots;
  EXPECT_THROW(SplitString("a@b@c@d@e@f@g@h@i@j@k@l@m@n@o@p@q", "@", slots), RangeError);
  EXPECT_EQ(slots[15], "p");
  EXPECT_NO_THROW(SplitString("a@b@c@d@e@f@g@h@i@j@k@l@m@n@o@p", "@", slots));
}

TEST(EqualsIgnoringCase, AsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoringCase("#end", "#End"));
  EXPECT_TRUE(EqualsIgnoringCase("#GOTO", "#Goto"));
  EXPECT_FALSE(EqualsIgnoringCase("#Cgx", "#Cg"));
  // Full-width "ｃｇ" is not "cg".
  EXPECT_FALSE(EqualsIgnoringCase("#\x82\x83\x82\x87", "#cg"));
  // Trail bytes that are letters are compared exactly: 0x83 0x61 is not 0x83 0x41.
  EXPECT_FALSE(EqualsIgnoringCase("\x83\x61", "\x83\x41"));
}

}  // namespace
}  // namespace vor
