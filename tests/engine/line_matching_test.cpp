/*
 * Tests LineMatching, which pairs equal lines of an old and a new script. It maps every old
 * position, including the one past the end, to a position in the new script, with a flag saying
 * whether the line was kept. The table test compares each mapping, then checks that paired lines
 * are equal and that their partners rise with the old index. Further tests pin the range errors
 * and a nearly uniform script of 9,999 lines.
 */
#include "engine/line_matching.h"

#include <gtest/gtest.h>

#include "common/errors.h"

namespace vor {
namespace {

// Makes one single-character line per letter, so "abc" becomes three lines.
std::vector<std::string> Split(const std::string& letters) {
  std::vector<std::string> lines;
  for (char c : letters) lines.emplace_back(1, c);
  return lines;
}

// Scripts written one letter a line; each case maps every old position.
TEST(LineMatching, MapsEveryOldPosition) {
  struct Case {
    const char* what;
    std::string oldLines, newLines;
    std::vector<MappedPosition> positions;  // for old positions 0..old size
  } cases[] = {
      {"unchanged", "abc", "abc", {{0, true}, {1, true}, {2, true}, {3, false}}},
      {"a line added above", "abc", "xabc", {{1, true}, {2, true}, {3, true}, {4, false}}},
      {"a line edited", "abcd", "abXd", {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}}},
      {"a line deleted", "abcd", "abd", {{0, true}, {1, true}, {2, false}, {2, true}, {3, false}}},
      {"two lines became one", "abcd", "aXd", {{0, true}, {1, true}, {2, false}, {2, true}, {3, false}}},
      {"one line became three", "abc", "aXYZc", {{0, true}, {1, true}, {4, true}, {5, false}}},
      {"everything new", "ab", "XYZ", {{0, true}, {1, true}, {3, false}}},
      {"emptied", "ab", "", {{0, false}, {0, false}, {0, false}}},
      {"repeated lines keep their order", "abab", "abXab", {{0, true}, {1, true}, {3, true}, {4, true}, {5, false}}},
      {"two blocks swapped: one of them stays paired", "abcde", "cdabe",
       {{0, false}, {0, false}, {0, true}, {1, true}, {4, true}, {5, false}}},
      {"only repeated lines, one dropped", "aaab", "aab", {{0, true}, {1, true}, {2, false}, {2, true}, {3, false}}},
  };
  // As the cases show, old lines in a gap between pairs map one to one onto the new gap's lines,
  // counting as kept while it has room. The rest map to the end of that gap, unkept. For example,
  // c in abcd→abd maps to 2, where d now is. In every case the position past the end maps to the
  // new size, unkept.
  for (const Case& c : cases) {
    const std::vector<std::string> oldLines = Split(c.oldLines), newLines = Split(c.newLines);
    const LineMatching matching(oldLines, newLines);
    ASSERT_EQ(c.positions.size(), oldLines.size() + 1) << c.what;
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      const MappedPosition got = matching.Map(static_cast<std::int32_t>(i));
      EXPECT_EQ(got.index, c.positions[i].index) << c.what << ", old position " << i;
      EXPECT_EQ(got.kept, c.positions[i].kept) << c.what << ", old position " << i;
    }
    // Paired lines are equal, and their order is kept.
    std::int32_t last = -1;
    for (std::int32_t i = 0; i < matching.OldCount(); ++i) {
      const std::int32_t partner = matching.PartnerOf(i);
      // PartnerOf gives a negative value for an old line that has no partner.
      if (partner < 0) continue;
      EXPECT_EQ(oldLines[static_cast<std::size_t>(i)], newLines[static_cast<std::size_t>(partner)]) << c.what;
      EXPECT_GT(partner, last) << c.what;
      last = partner;
    }
  }
}

TEST(LineMatching, PositionsOutsideTheOldScriptAreRangeErrors) {
  const std::vector<std::string> lines = Split("ab");
  const LineMatching matching(lines, lines);
  // Map accepts 0 through the old size inclusive, here 0 to 2, while PartnerOf accepts only real
  // lines, here 0 and 1.
  EXPECT_THROW(matching.Map(-1), RangeError);
  EXPECT_THROW(matching.Map(3), RangeError);
  EXPECT_THROW(matching.PartnerOf(2), RangeError);
}

// A full script's worth of lines, all alike but for an edit near each end: the repeated
// lines give no anchor, and the common start and end carry the matching.
TEST(LineMatching, LongScriptsOfRepeatedLines) {
  std::vector<std::string> oldLines(9999, "text"), newLines(9999, "text");
  oldLines[10] = "old";
  newLines[10] = "new";
  newLines.insert(newLines.begin() + 9000, "added");
  const LineMatching matching(oldLines, newLines);
  EXPECT_EQ(matching.Map(5).index, 5);
  EXPECT_EQ(matching.Map(10).index, 10);
  EXPECT_TRUE(matching.Map(10).kept);
  EXPECT_EQ(matching.Map(9500).index, 9501);
}

}  // namespace
}  // namespace vor
