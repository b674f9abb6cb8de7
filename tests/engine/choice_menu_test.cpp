/*
 * Tests how the engine turns a run of lines of the form "caption@label" into a choice menu, using
 * the EngineTest fixture's story loading and stepping calls. The tests cover the layout and the
 * cap on shown captions, how captions and targets are cut from each line, which lines are no
 * choice, highlight colours, and jumping to the label with the next line shown only on the
 * auto-step tick.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

using ChoiceMenuTest = EngineTest;

// Makes lines "c0@t0", "c1@t1" and so on, each a caption with its own target.
std::vector<std::string> ChoiceLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("c" + std::to_string(i) + "@t" + std::to_string(i));
  return lines;
}

TEST_F(ChoiceMenuTest, RunsOfChoiceLinesAndTheirLayout) {
  struct Case {
    int lines, shown, leftWidth;
  } cases[] = {{1, 1, 195}, {4, 4, 195}, {5, 5, 96}, {8, 8, 96}, {9, 8, 96}};
  for (const Case& c : cases) {
    std::vector<std::string> story = ChoiceLines(c.lines);
    story.push_back("after");
    std::string text;
    for (const std::string& line : story) text += line + "\r\n";
    dir.Write("dat/1.txt", text);
    ASSERT_TRUE(LoadScript(kScriptFileName));
    // The story is reloaded from the file and the engine reset so that no menu state carries over
    // between cases.
    ResetEngine();
    AdvanceScript();
    ASSERT_EQ(static_cast<int>(VisibleCaptions().size()), c.shown) << c.lines;
    EXPECT_EQ(choiceLabels[0].width, c.leftWidth) << c.lines;
    EXPECT_EQ(choiceLabels[4].width, 96);
    // Lines count from 0, so four choice lines at 0 to 3 leave the current line at 4.
    EXPECT_EQ(Engine.CurrentLine, c.shown) << "the line after the last choice line";
    EXPECT_EQ(Engine.ChoiceTargets[c.shown - 1], "@t" + std::to_string(c.shown - 1));
  }
}

TEST_F(ChoiceMenuTest, CaptionsAndTargetsAsWritten) {
  // The caption keeps its spaces, while the target is the first word after "@" with spaces and
  // tabs skipped. A line with nothing after "@" ends the run, so only four captions are shown.
  LoadStory({"Rest a while @ inn  tonight", "Read the sign@sign@more text", "\x81\x40" "full\x81\x40width@\t x ",
             "#Goto @sign", "Ask her@"});
  AdvanceScript();
  EXPECT_EQ(VisibleCaptions(), (std::vector<std::string>{"Rest a while ", "Read the sign", "\x81\x40" "full\x81\x40width",
                                                          "#Goto "}));
  EXPECT_EQ(Engine.ChoiceTargets[0], "@inn");
  EXPECT_EQ(Engine.ChoiceTargets[1], "@sign");
  EXPECT_EQ(Engine.ChoiceTargets[2], "@x");
  EXPECT_EQ(Engine.ChoiceTargets[3], "@sign");  // a command line after a choice line is a caption
}

TEST_F(ChoiceMenuTest, LinesThatAreNoChoice) {
  // An empty target or an empty piece before the second "@" means no choice, and the line is shown
  // as a message with CRLF added.
  for (const std::string& line : std::vector<std::string>{"Ask her@", "Wait@@here", "It is raining.", "\x81\x40\x81\x40"}) {
    LoadStory({line});
    ResetEngine();
    AdvanceScript();
    EXPECT_EQ(Engine.ChoiceActive, 0) << line;
    EXPECT_EQ(messageLabel.caption, line + "\r\n");
  }
}

TEST_F(ChoiceMenuTest, SixteenAtSignsRaiseRangeError) {
  // Sixteen "@" signs split the line into seventeen pieces, one more than SplitString holds.
  LoadStory({"a" + std::string(16, '@') + "b"});
  EXPECT_THROW(AdvanceScript(), RangeError);
}

TEST_F(ChoiceMenuTest, HighlightMovesBetweenCaptionsAndClears) {
  LoadStory({"a@x", "b@y"});
  AdvanceScript();
  HighlightChoice(0);
  // A highlighted caption swaps its two colours: normally it is 0x664422 on 0xFFDDBB text.
  EXPECT_EQ(choiceLabels[0].color, 0xFFDDBBu);
  EXPECT_EQ(choiceLabels[0].fontColor, 0x664422u);
  HighlightChoice(1);
  EXPECT_EQ(choiceLabels[0].color, 0x664422u);
  EXPECT_EQ(choiceLabels[1].color, 0xFFDDBBu);
  ClearHighlight();
  EXPECT_EQ(choiceLabels[1].color, 0x664422u);
  EXPECT_EQ(choiceLabels[1].fontColor, 0xFFDDBBu);
  EXPECT_EQ(Engine.HighlightedChoice, -1);
}

TEST_F(ChoiceMenuTest, SelectionJumpsAndShowsTheNextLineOnTheTick) {
  struct Case {
    int choice;
    std::string shown;
  } cases[] = {{0, "at x\r\n"}, {1, "below y\r\n"}, {2, "after menu\r\n"}};
  for (const Case& c : cases) {
    LoadStory({"a@x", "b@y", "c@none", "after menu", "@x", "at x", "@y", "below y"});
    ResetEngine();
    AdvanceScript();
    HighlightChoice(c.choice);
    SelectChoice(c.choice);
    // Selecting hides the captions and takes the highlight away at once; the target line appears
    // only on the next tick.
    EXPECT_TRUE(VisibleCaptions().empty());
    EXPECT_EQ(choiceLabels[c.choice].color, 0x664422u);
    EXPECT_EQ(messageLabel.caption, "") << "empty until the tick";
    AutoStepTick();
    EXPECT_EQ(messageLabel.caption, c.shown);
  }
}

TEST_F(ChoiceMenuTest, LabelBeforeTheMenuIsFoundByWrapping) {
  // The label stands above the menu, so the search has to wrap round to the start; the second
  // AdvanceScript reaches the menu.
  LoadStory({"@back", "again", "a@back"});
  AdvanceScript();
  AdvanceScript();
  SelectChoice(0);
  AutoStepTick();
  EXPECT_EQ(messageLabel.caption, "again\r\n");
}

TEST_F(ChoiceMenuTest, StoryThatOpensWithAMenu) {
  LoadStory({"// opening", "Yes@y", "No@n"});
  AdvanceScript();
  EXPECT_EQ(Engine.ChoiceActive, 1);
  EXPECT_EQ(VisibleCaptions(), (std::vector<std::string>{"Yes", "No"}));
}

}  // namespace
}  // namespace vor::test
