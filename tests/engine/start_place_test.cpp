/*
 * Tests FindStartPlace, which turns a label or a line number into an index in the script table or
 * throws an Error with a message. It also tests MediaBefore, which finds the picture and music
 * last named above an index, and StartAt, which begins the story at such an index with that
 * picture and music in place.
 */
#include "engine/start_place.h"

#include <gtest/gtest.h>

#include "media/music.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/media_fixtures.h"

namespace vor::test {
namespace {

using StartPlaceTest = EngineTest;

// Ten entries ending in "#End"; @scene appears twice, and "#Midi" with no file name turns the
// music off.
const std::vector<std::string> kTable{"#Cg a.bmp", "#Midi one.mid", "@intro", "text", "#Cg b.bmp",
                                      "@scene", "#Midi", "@scene", "more", "#End"};

TEST(StartPlace, FoundOrRefusedInOneLine) {
  // A label is found with or without its @ and only in its exact letter case, and the first match
  // from the top wins. A number counts lines from 1, so "9" is index 8. The messages report 9
  // lines for the 10 entries passed, and a number too large for any int gets the same message.
  struct Case {
    const char* place;
    std::int32_t index;  // -1: refused with `error`
    const char* error;
  } cases[] = {
      {"@intro", 2, ""},
      {"intro", 2, ""},
      {"@scene", 5, ""},  // the first from the top
      {"1", 0, ""},
      {"9", 8, ""},
      {"10", -1, "no line 10 in the script, which has 9 lines"},
      {"0", -1, "no line 0 in the script, which has 9 lines"},
      {"99999999999999", -1, "no line 99999999999999 in the script, which has 9 lines"},
      {"@Intro", -1, "no label @Intro in the script"},
      {"@nowhere", -1, "no label @nowhere in the script"},
  };
  for (const Case& c : cases) {
    // A negative index means the place must be refused; the catch then compares the message.
    if (c.index >= 0) {
      EXPECT_EQ(FindStartPlace(kTable, static_cast<std::int32_t>(kTable.size()), c.place), c.index) << c.place;
      continue;
    }
    try {
      FindStartPlace(kTable, static_cast<std::int32_t>(kTable.size()), c.place);
      ADD_FAILURE() << c.place << " was found";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.error) << c.place;
    }
  }
}

TEST(StartPlace, MediaAreTheLastNamedAboveInFileOrder) {
  struct Case {
    // hasPicture and hasMusic say whether any #Cg or #Midi line lies above the index. Index 0 has
    // neither, and at index 7 the bare "#Midi" gives hasMusic with an empty name.
    std::int32_t index;
    MediaAtLine media;
  } cases[] = {
      {0, {"", "", false, false}},
      {1, {"a.bmp", "", true, false}},
      {3, {"a.bmp", "one.mid", true, true}},
      {7, {"b.bmp", "", true, true}},  // "#Midi" alone switched the music off
  };
  for (const Case& c : cases) {
    const MediaAtLine got = MediaBefore(kTable, c.index);
    EXPECT_EQ(got.picture, c.media.picture) << c.index;
    EXPECT_EQ(got.music, c.media.music) << c.index;
    EXPECT_EQ(got.hasPicture, c.media.hasPicture) << c.index;
    EXPECT_EQ(got.hasMusic, c.media.hasMusic) << c.index;
  }
}

TEST_F(StartPlaceTest, TheStoryStartsThereWithItsPictureAndMusic) {
  dir.Write("dat/b.bmp", BmpFile(6, 4, 0x112233));
  LoadStory({"first", "#Cg a.bmp", "#Midi m.mid", "", "#Cg b.bmp", "skipped", "@here", "there", "next"});
  // @here is index 6; the last picture above it is b.bmp, whose 6-pixel-wide file written above is
  // shown.
  StartAt(FindStartPlace(Engine.ScriptLines, Engine.LineCount, "@here"));
  AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "there\r\n");
  EXPECT_EQ(Engine.CurrentCg, "b.bmp");
  EXPECT_TRUE(pictureImage.visible);
  EXPECT_EQ(pictureImage.width, 6);
  EXPECT_EQ(Engine.CurrentMidi, "m.mid");
  EXPECT_EQ(MidiFileName, "dat\\m.mid");

  // "9" is index 8, the line "next"; the caption expected afterwards still holds "there".
  StartAt(FindStartPlace(Engine.ScriptLines, Engine.LineCount, "9"));
  AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "there\r\nnext\r\n");
}

}  // namespace
}  // namespace vor::test
