/*
 * Drives the story interpreter through the engine fixture and checks the engine's fields and
 * controls after each call. AdvanceScript stands for a click and AutoStepTick for the timer tick.
 * A command leaves StepPending set so that the next tick runs the following step, while text or an
 * open menu leaves the script waiting for a click. Stories are given as lists of lines. A position
 * counts from 0 and names the next line to run, and the script holds one entry past its last line.
 * The cases cover paging, the command table, jumps, stopping, ending, and commands whose media
 * fail.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/media_fixtures.h"

namespace vor::test {
namespace {

using InterpreterTest = EngineTest;

// Clicks until the script waits again (runs the pending automatic steps, as the tick does).
void ClickAndSettle() {
  AdvanceScript();
  while (Engine.StepPending) AutoStepTick();
}

TEST_F(InterpreterTest, WorkedExample) {
  dir.Write("dat/room.bmp", BmpFile(4, 2, 0x336699));
  LoadStory({"@start", "#Cg room.bmp   // background", "It is raining.", "", "Leave@out", "Stay@in",
             "  @out  // leave", "#Goto @start"});

  AdvanceScript();  // the start-up step
  EXPECT_EQ(Engine.CurrentCg, "room.bmp");
  EXPECT_TRUE(pictureImage.visible);
  EXPECT_EQ(pictureImage.width, 4);
  // These are the centring offsets for a 4-by-2 picture in a 208-by-128 area: (208 − 4) / 2 = 102
  // and (128 − 2) / 2 = 63.
  EXPECT_EQ(pictureImage.left, 102);
  EXPECT_EQ(pictureImage.top, 63);
  // The label on entry 0 runs without waiting and #Cg leaves a step pending, so the position is
  // already past the #Cg, at entry 2.
  EXPECT_TRUE(Engine.StepPending);
  EXPECT_EQ(Engine.CurrentLine, 2);

  AutoStepTick();
  EXPECT_FALSE(Engine.StepPending);
  EXPECT_EQ(messageLabel.caption, "It is raining.\r\n");
  EXPECT_EQ(Engine.CurrentLine, 3);

  // Entry 3 is blank and clears the page. The two menu lines then open the menu over an empty
  // page, and the position stops at 6, the line after them.
  AdvanceScript();  // blank line, then the menu
  EXPECT_EQ(Engine.ChoiceActive, 1);
  EXPECT_EQ(VisibleCaptions(), (std::vector<std::string>{"Leave", "Stay"}));
  EXPECT_EQ(messageLabel.caption, "");
  EXPECT_EQ(Engine.CurrentLine, 6);

  AdvanceScript();  // clicks on the text do nothing now
  EXPECT_EQ(Engine.CurrentLine, 6);

  // The target @out is found at entry 6 despite its leading spaces and trailing comment. The
  // position lands just past the label with a step pending, so the next tick runs entry 7.
  SelectChoice(0);
  EXPECT_EQ(Engine.CurrentLine, 7);
  EXPECT_EQ(Engine.ChoiceActive, 0);
  EXPECT_TRUE(Engine.StepPending);

  AutoStepTick();  // "#Goto @start" wraps round to entry 0
  EXPECT_EQ(Engine.CurrentLine, 1);
  EXPECT_TRUE(Engine.StepPending);
}

TEST_F(InterpreterTest, FifthLineStartsAFreshPage) {
  LoadStory({"one", "two", "three", "four", "five"});
  // Four clicks fill a page of four lines. The fifth click clears the page before it writes, so
  // MessageLineCount starts again at 1.
  for (int i = 0; i < 4; ++i) AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "one\r\ntwo\r\nthree\r\nfour\r\n");
  AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "five\r\n");
  EXPECT_EQ(Engine.MessageLineCount, 1);
}

TEST_F(InterpreterTest, PageBreaks) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> story;
    int clicks;
    std::string page;
  } cases[] = {
      {"blank line", {"a", "", "b"}, 2, "b\r\n"},
      {"comment-only line", {"a", "// note", "b"}, 2, "b\r\n"},
      {"label line", {"a", "@x", "b"}, 2, "b\r\n"},
      {"several breaks clear once", {"a", "", "@x", "", "b"}, 2, "b\r\n"},
      {"spaces are a text line", {"a", "   ", "b"}, 3, "a\r\n   \r\nb\r\n"},
      {"a label reached by a jump does not clear", {"a", "#Goto @x", "@x", "b"}, 2, "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    LoadStory(c.story);
    // ResetEngine after each LoadStory puts the position and the page back to the start, so each
    // case's click count is measured from the top of its story.
    ResetEngine();
    // ClickAndSettle lets a #Goto and the line it reaches run within one click. In the last case
    // the jump lands past @x, so no page clear happens and "b" joins "a" on the page.
    for (int i = 0; i < c.clicks; ++i) ClickAndSettle();
    EXPECT_EQ(messageLabel.caption, c.page) << c.name;
  }
}

TEST_F(InterpreterTest, CommandTable) {
  dir.Write("dat/a.bmp", BmpFile(4, 2, 0x336699));
  struct Case {
    std::string line;
    bool command, pending;
  } cases[] = {
      {"#cg a.bmp", true, true},   {"#CG", true, true},      {"#Midi b.mid", true, true}, {"#midi", true, true},
      {"#WAVE c.wav", true, true}, {"#Wave", true, true},    {"#goto @x", true, true},    {"#Goto", true, true},
      {"#STOP", true, false},      {"#Cgx a.bmp", false, false}, {"#Note", false, false}, {"text", false, false},
  };
  for (const Case& c : cases) {
    // A fresh story holding @x gives the #goto cases a target.
    LoadStory({"@x"});
    bool pending = false;
    // Command names match regardless of letter case, with or without an argument. #STOP is the
    // only command that leaves nothing pending. A longer name such as #Cgx, or an unknown one, is
    // not a command at all.
    EXPECT_EQ(ExecuteCommand(c.line, pending), c.command) << c.line;
    EXPECT_EQ(pending, c.pending) << c.line;
  }
}

TEST_F(InterpreterTest, MediaCommandsRememberTheirArguments) {
  dir.Write("dat/a.bmp", BmpFile(4, 2, 0x336699));
  LoadStory({"#Cg a.bmp", "#Midi b.mid", "text", "#Cg", "#Midi", "shown"});
  AdvanceScript();
  EXPECT_EQ(Engine.CurrentCg, "a.bmp");
  EXPECT_EQ(Engine.CurrentMidi, "");  // the music starts at the next tick
  AutoStepTick();
  EXPECT_EQ(Engine.CurrentMidi, "b.mid");
  AutoStepTick();
  EXPECT_EQ(messageLabel.caption, "text\r\n");
  EXPECT_FALSE(Engine.StepPending);
  // This click runs #Cg and #Midi with no argument, which clears both remembered names and hides
  // the picture, and then stops at "shown".
  ClickAndSettle();
  EXPECT_EQ(Engine.CurrentCg, "");
  EXPECT_EQ(Engine.CurrentMidi, "");
  EXPECT_FALSE(pictureImage.visible);
}

TEST_F(InterpreterTest, JumpsFindTheNearestLabelBelowThenWrap) {
  struct Case {
    std::initializer_list<std::string> story;
    std::string expectedText;
  } cases[] = {
      {{"#Goto @a", "@a", "below", "@a", "second"}, "below\r\n"},
      {{"@a", "above", "#Goto @a"}, "above\r\n"},
      {{"#Goto @missing", "next"}, "next\r\n"},
      {{"#Goto @Start", "after", "@start", "label"}, "after\r\n"},
      {{"#Goto start", "after", "@start", "label"}, "after\r\n"},
  };
  // Label names compare with letter case, and a target written without @ matches nothing. In both
  // cases the jump falls through to the next line, as it does for a missing label.
  for (const Case& c : cases) {
    LoadStory(c.story);
    ResetEngine();
    // The guard caps the ticks at nine, so a jump that keeps the script busy cannot hang the test.
    int guard = 0;
    AdvanceScript();
    while (Engine.StepPending && ++guard < 10) AutoStepTick();
    EXPECT_EQ(messageLabel.caption, c.expectedText);
  }
}

TEST_F(InterpreterTest, StopFreezesTheStory) {
  LoadStory({"#Stop", "never"});
  AdvanceScript();
  EXPECT_EQ(Engine.Stopped, 1);
  EXPECT_FALSE(Engine.StepPending);
  // With Stopped set, neither a click nor a tick moves the position off entry 1 or writes to the
  // page.
  AdvanceScript();
  AutoStepTick();
  EXPECT_EQ(Engine.CurrentLine, 1);
  EXPECT_EQ(messageLabel.caption, "");
}

TEST_F(InterpreterTest, EndAndRunningPastTheLastLineTerminate) {
  LoadStory({"#End", "never"});
  AdvanceScript();
  EXPECT_TRUE(app.terminateRequested);

  app.terminateRequested = false;
  LoadStory({"last"});
  AdvanceScript();
  EXPECT_FALSE(app.terminateRequested);
  AdvanceScript();  // the sentinel
  EXPECT_TRUE(app.terminateRequested);
  EXPECT_EQ(messageLabel.caption, "last\r\n");

  app.terminateRequested = false;
  Engine.CurrentLine = Engine.LineCount + 3;  // as a slot made for a longer script leaves it
  AdvanceScript();
  EXPECT_TRUE(app.terminateRequested);
}

TEST_F(InterpreterTest, NegativePositionRaisesRangeError) {
  LoadStory({"a"});
  // A negative position makes the click throw RangeError instead of reading a line.
  Engine.CurrentLine = -1;
  EXPECT_THROW(AdvanceScript(), RangeError);
}

TEST_F(InterpreterTest, FailedPictureIsReportedOnceAndTheStoryGoesOn) {
  dir.Write("dat/a.png", "png");
  LoadStory({"#Cg a.png", "after"});
  Engine.CurrentCg = "old.bmp";
  // .png is outside the picture table, so the error escapes AdvanceScript. The old CurrentCg
  // stays, but a step is left pending, so the next tick moves on to the following line rather than
  // retrying the command.
  EXPECT_THROW(AdvanceScript(), PictureError);
  EXPECT_EQ(Engine.CurrentCg, "old.bmp");
  EXPECT_TRUE(Engine.StepPending);
  EXPECT_NO_THROW(AutoStepTick());
  EXPECT_EQ(messageLabel.caption, "after\r\n");
}

// A picture control on which showing any picture runs out of memory.
class OutOfMemoryPictureControl : public PlainPictureControl {
 public:
  // Throws before anything is stored. The bitmap itself is readable, so the failure comes from
  // showing the picture, not from reading the file.
  void SetPicture(std::shared_ptr<Picture>) override { throw std::bad_alloc(); }
};

TEST_F(InterpreterTest, AnyFailureOfACommandsMediaCountsTheCommandAsDone) {
  dir.Write("dat/a.bmp", BmpFile(2, 2, 0x112233));
  OutOfMemoryPictureControl failing;
  Engine.PictureImage = &failing;
  LoadStory({"#Cg a.bmp", "after"});
  EXPECT_THROW(AdvanceScript(), std::bad_alloc);
  // Position 1 and StepPending show that the #Cg counts as done even though the exception was
  // std::bad_alloc rather than a PictureError.
  EXPECT_EQ(Engine.CurrentLine, 1);
  EXPECT_TRUE(Engine.StepPending);
  EXPECT_NO_THROW(AutoStepTick());
  EXPECT_EQ(messageLabel.caption, "after\r\n");
}

}  // namespace
}  // namespace vor::test
