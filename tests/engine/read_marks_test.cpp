/*
 * Tests ReadMarks, the set of script lines marked as shown, each keyed by its position and its
 * exact text bytes. Marks are encoded for one story id into a sealed byte string and decode back
 * only when every check passes. ReadMarksFile and WriteMarksFile carry the marks to and from disk,
 * and Changed tells whether a write is needed. The last test attaches a set with UseReadMarks and
 * checks which lines the interpreter marks.
 */
#include "engine/read_marks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/errors.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

// An arbitrary story id. Decode must be given the same id the bytes were encoded with.
constexpr std::uint64_t kStory = 0x1234;

ReadMarks Marked(std::initializer_list<std::pair<int, std::string>> lines) {
  ReadMarks marks;
  for (const auto& [line, text] : lines) marks.Mark(line, text);
  return marks;
}

TEST(ReadMarksTest, ALineIsKnownByItsPlaceAndItsBytes) {
  const ReadMarks marks = Marked({{3, "hello"}});
  struct Case {
    int line;
    std::string text;
    bool read;
  };
  // A difference in position or in any single byte, including a trailing space or empty text,
  // makes the line unread.
  const Case cases[] = {
      {3, "hello", true}, {3, "hellO", false}, {4, "hello", false}, {3, "hello ", false}, {3, "", false}};
  for (const Case& c : cases) EXPECT_EQ(marks.IsRead(c.line, c.text), c.read) << c.line << " " << c.text;
}

TEST(ReadMarksTest, MarkingTwiceChangesNothing) {
  ReadMarks marks;
  EXPECT_TRUE(marks.Mark(1, "a"));
  EXPECT_FALSE(marks.Mark(1, "a"));
  EXPECT_EQ(marks.Count(), 1u);
  // Changed stays true from the first mark on. The duplicate mark adds no second entry.
  EXPECT_TRUE(marks.Changed());
}

TEST(ReadMarksTest, TheFileComesBackWhole) {
  const ReadMarks marks = Marked({{0, "x"}, {9999, "\x82\xa0"}, {5, ""}});
  const std::string bytes = marks.Encode(kStory);
  // 52 bytes in all: two 8-byte fields, a 4-byte count, one 8-byte key per mark and an 8-byte
  // checksum. The offsets the tests below touch fit this layout.
  EXPECT_EQ(bytes.size(), 8u + 8 + 4 + 3 * 8 + 8);
  const auto back = ReadMarks::Decode(bytes, kStory);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Count(), 3u);
  EXPECT_TRUE(back->IsRead(9999, "\x82\xa0"));
  // Decoded marks start out unchanged, so nothing is rewritten until a new mark is made.
  EXPECT_FALSE(back->Changed());
  // The same marks make the same bytes, whatever order they were read in.
  EXPECT_EQ(Marked({{5, ""}, {9999, "\x82\xa0"}, {0, "x"}}).Encode(kStory), bytes);
}

TEST(ReadMarksTest, DamagedOrForeignBytesAreRefused) {
  const std::string good = Marked({{0, "x"}, {1, "y"}}).Encode(kStory);
  std::string flipped = good;
  // Offset 22 lies inside the first key, which starts at 20.
  flipped[22] ^= 0x01;
  std::string hugeCount = good;
  hugeCount[16] = '\xff';
  hugeCount[19] = '\x7f';
  const std::string cases[] = {
      "",                       // empty
      good.substr(0, 20),       // cut short
      good + "x",               // a byte too many
      "NOTMARKS" + good.substr(8),
      flipped,                  // a key changed: the checksum disagrees
      hugeCount,                // a count the size cannot hold
      std::string(good.size(), '\0'),
  };
  // Each case is refused by an empty result rather than an exception, as is a correct file
  // presented under another story's id.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(ReadMarks::Decode(cases[i], kStory)) << i;
  EXPECT_FALSE(ReadMarks::Decode(good, kStory + 1)) << "another story's marks";
}

TEST(ReadMarksTest, KeysOutOfOrderAreRefusedEvenWithARightChecksum) {
  std::string bytes = Marked({{0, "x"}, {1, "y"}}).Encode(kStory);
  // Swap the two keys and seal the file again.
  std::string swapped = bytes.substr(0, 20) + bytes.substr(28, 8) + bytes.substr(20, 8);
  std::string sealed = swapped;
  // The new checksum is StableHash of everything before it, appended low byte first. That leaves
  // the key order as the only thing Decode can object to.
  const std::uint64_t sum = StableHash(swapped);
  for (int i = 0; i < 8; ++i) sealed.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
  EXPECT_FALSE(ReadMarks::Decode(sealed, kStory));
}

class ReadMarksFileTest : public EngineTest {};

TEST_F(ReadMarksFileTest, ADamagedFileGivesNoMarksAndIsReplacedOnTheNextWrite) {
  const std::string path = (dir.Path() / "marks").string();
  dir.Write("marks", "garbage that is no marks file");
  // A damaged file gives an empty set marked Changed, so the next write replaces it. A missing
  // file likewise gives no marks.
  ReadMarks marks = ReadMarksFile(path, kStory);
  EXPECT_EQ(marks.Count(), 0u);
  EXPECT_TRUE(marks.Changed());
  marks.Mark(2, "two");
  // WriteMarksFile returns 0 on success and clears Changed.
  ASSERT_EQ(WriteMarksFile(path, kStory, marks), 0);
  EXPECT_FALSE(marks.Changed());
  EXPECT_TRUE(ReadMarksFile(path, kStory).IsRead(2, "two"));
  EXPECT_EQ(ReadMarksFile((dir.Path() / "missing").string(), kStory).Count(), 0u);
}

TEST_F(ReadMarksFileTest, TheInterpreterMarksTextLinesAsTheyAreShownAndNothingElse) {
  ReadMarks marks;
  UseReadMarks(&marks);
  LoadStory({"@start", "one", "#Cg none.bmp", "two", "", "a@x", "b@y", "@x", "three"});
  AdvanceScript();  // one
  EXPECT_TRUE(marks.IsRead(1, "one"));
  EXPECT_FALSE(marks.IsRead(3, "two"));
  AdvanceScript();  // the picture
  AutoStepTick();   // two
  AdvanceScript();  // the menu
  // Only the text lines "one" and "two" are marked. The label, the #Cg, the blank line and the
  // menu lines are not.
  EXPECT_EQ(marks.Count(), 2u);
  EXPECT_TRUE(marks.IsRead(3, "two"));
  // Detaches the local set before it goes out of scope.
  UseReadMarks(nullptr);
}

}  // namespace
}  // namespace vor::test
