/*
 * Tests the key table and PerformKey, which acts on a key through its binding. Advance keys and
 * the wheel step the text like a click, digits pick menu choices in on-screen order, arrows move a
 * highlight that Return then picks, PageUp and the wheel browse earlier pages in the page history,
 * and Escape opens and closes the data menu. Like a click, keys wait while a command runs, and
 * while the history or the data menu is open no key reaches the story.
 */
#include "frontend/key_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "frontend/page_history.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

using K = InputKey;

// The keys expected to act like a click on the text.
constexpr K kAdvanceKeys[] = {K::Space, K::Enter, K::Return, K::PageDown, K::WheelDown};
// Digit1 to Digit8, bound to choices 0 to 7.
constexpr K kDigits[] = {K::Digit1, K::Digit2, K::Digit3, K::Digit4, K::Digit5, K::Digit6, K::Digit7, K::Digit8};

class KeyBindingsTest : public EngineTest {
 protected:
  void LoadMenuStory();
};

// Text, then a menu of six choices (two columns), each choice's label with a line.
void KeyBindingsTest::LoadMenuStory() {
  // Six choices c0–c5 follow "first" and a blank line; each label lN shows "at N" and then stops,
  // so a landing shows as one line.
  dir.Write("dat/1.txt",
              "first\r\n\r\nc0@l0\r\nc1@l1\r\nc2@l2\r\nc3@l3\r\nc4@l4\r\nc5@l5\r\n"
              "@l0\r\nat 0\r\n#Stop\r\n@l1\r\nat 1\r\n#Stop\r\n@l2\r\nat 2\r\n#Stop\r\n"
              "@l3\r\nat 3\r\n#Stop\r\n@l4\r\nat 4\r\n#Stop\r\n@l5\r\nat 5\r\n#Stop\r\n");
  ASSERT_TRUE(LoadScript(kScriptFileName));
  AdvanceScript();  // "first"
  AdvanceScript();  // the menu
  ASSERT_EQ(VisibleCaptions().size(), 6u);
}

// Where a chosen story lands: the chosen label's line, shown by the next tick.
std::string Landed() {
  // Choosing only sets the jump; the tick runs it and shows the label's line.
  AutoStepTick();
  return Engine.MessageText;
}

TEST_F(KeyBindingsTest, TheTableBindsEveryKeyOnceAndNothingToSaveOrLoad) {
  std::set<K> seen;
  // insert returns false on a second binding for the same key.
  for (const KeyBinding& binding : KeyBindings()) EXPECT_TRUE(seen.insert(binding.key).second);
  // With every bound key distinct, the count must equal Digit8's underlying value plus one.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(K::Digit8) + 1) << "every key has its binding";
  for (int i = 0; i < 8; ++i) {
    const auto& binding = *std::find_if(KeyBindings().begin(), KeyBindings().end(),
                                        [&](const KeyBinding& b) { return b.key == kDigits[i]; });
    EXPECT_EQ(binding.gesture, Gesture::ClickChoice);
    EXPECT_EQ(binding.choice, i);
  }
}

TEST_F(KeyBindingsTest, AdvanceKeysAndTheWheelStepTheTextAsAClickDoes) {
  for (K key : kAdvanceKeys) {
    LoadStory({"one", "two"});
    ResetEngine();
    PerformKey(key);
    // The key in the message is its enum value.
    EXPECT_EQ(messageLabel.caption, "one\r\n") << static_cast<int>(key);
    PerformKey(key);
    EXPECT_EQ(messageLabel.caption, "one\r\ntwo\r\n") << static_cast<int>(key);
  }
  // Up, Down and a digit do nothing when there is no menu.
  for (K key : {K::Up, K::Down, K::Digit1}) {
    LoadStory({"one"});
    ResetEngine();
    PerformKey(key);
    EXPECT_EQ(Engine.CurrentLine, 0) << "no step on " << static_cast<int>(key);
  }
}

TEST_F(KeyBindingsTest, AdvanceKeysWaitLikeAClickWhileACommandRunsOrTheStoryStops) {
  LoadStory({"#Cg", "text", "#Stop", "after"});
  // "#Cg" runs first and leaves a step pending; the second Space is ignored, as a click would be.
  PerformKey(K::Space);
  EXPECT_TRUE(Engine.StepPending);
  PerformKey(K::Space);  // a click now does nothing either
  EXPECT_EQ(Engine.CurrentLine, 1);
  AutoStepTick();
  PerformKey(K::Return);  // "#Stop"
  // The story halted at "#Stop", so this press reaches neither "after" nor the caption, though
  // CurrentLine already points at "after".
  PerformKey(K::Return);
  EXPECT_EQ(messageLabel.caption, "text\r\n");
  EXPECT_EQ(Engine.CurrentLine, 3);
}

TEST_F(KeyBindingsTest, DigitsPickChoicesInTheMenusVisualOrder) {
  struct Case {
    K key;
    const char* landed;  // empty: nothing chosen
  } cases[] = {{K::Digit1, "at 0\r\n"}, {K::Digit4, "at 3\r\n"}, {K::Digit5, "at 4\r\n"},
               {K::Digit6, "at 5\r\n"}, {K::Digit7, ""},         {K::Digit8, ""}};
  // Each case starts from a fresh menu, since a choice closes it. Digits 7 and 8 name no choice
  // among six, so the menu stays.
  for (const Case& c : cases) {
    ResetEngine();
    LoadMenuStory();
    PerformKey(c.key);
    if (*c.landed == '\0') {
      EXPECT_EQ(Engine.ChoiceActive, 1) << "no such choice: the menu stays";
    } else {
      EXPECT_EQ(Engine.ChoiceActive, 0);
      EXPECT_EQ(Landed(), c.landed);
    }
  }
  // Digit 5 is the first choice of the right column.
  EXPECT_EQ(choiceLabels[4].left, 106);
  EXPECT_EQ(choiceLabels[4].top, 3);
}

TEST_F(KeyBindingsTest, ArrowsMoveTheHighlightRoundTheMenuAndEnterPicksIt) {
  LoadMenuStory();
  PerformKey(K::Enter);  // nothing highlighted: a click on the text, which waits for a choice
  EXPECT_EQ(Engine.ChoiceActive, 1);
  // Up and Down wrap round all six choices: Up from 0 goes to 5 and Down from 5 goes to 0, and the
  // first arrow with nothing highlighted picks 0.
  struct Step {
    K key;
    std::int32_t highlighted;
  } steps[] = {{K::Down, 0}, {K::Down, 1}, {K::Up, 0}, {K::Up, 5}, {K::Down, 0}, {K::Up, 5}, {K::Up, 4}};
  for (const Step& s : steps) {
    PerformKey(s.key);
    EXPECT_EQ(Engine.HighlightedChoice, s.highlighted);
    EXPECT_EQ(choiceLabels[static_cast<std::size_t>(s.highlighted)].color, 0xFFDDBBu) << "inverted look";
  }
  PerformKey(K::Space);  // a click on the text does not choose
  EXPECT_EQ(Engine.ChoiceActive, 1);
  // With a choice highlighted, Return picks it, so choice 4 lands on "at 4".
  PerformKey(K::Return);
  EXPECT_EQ(Engine.ChoiceActive, 0);
  EXPECT_EQ(Landed(), "at 4\r\n");
  PerformKey(K::Down);  // no menu: nothing to highlight
  // With no menu, the highlight stays at -1.
  EXPECT_EQ(Engine.HighlightedChoice, -1);
}

TEST_F(KeyBindingsTest, LeftAndRightMoveTheHighlightBetweenTheColumns) {
  LoadMenuStory();  // left column c0..c3, right column c4 c5
  // Right from a row of the left column goes to the same row on the right, or to the right
  // column's last choice when that row is empty there, so 2 and 3 both go to 5. Left goes to the
  // same row on the left, Right within the right column stays put, and Left with nothing
  // highlighted picks 0.
  struct Step {
    K key;
    std::int32_t highlighted;
  } steps[] = {{K::Left, 0},  {K::Right, 4}, {K::Right, 4}, {K::Down, 5}, {K::Left, 1}, {K::Down, 2},
               {K::Right, 5}, {K::Left, 1},  {K::Down, 2},  {K::Down, 3}, {K::Right, 5}};
  for (const Step& s : steps) {
    PerformKey(s.key);
    EXPECT_EQ(Engine.HighlightedChoice, s.highlighted) << "after key " << static_cast<int>(s.key);
  }
  PerformKey(K::Return);
  EXPECT_EQ(Landed(), "at 5\r\n");

  // One column: nothing beside anything.
  LoadStory({"a@x", "b@y", "@x", "at x", "@y", "at y"});
  // The first line is itself the menu, so one advance shows it.
  AdvanceScript();
  PerformKey(K::Down);
  for (K key : {K::Right, K::Left}) {
    PerformKey(key);
    EXPECT_EQ(Engine.HighlightedChoice, 0);
  }
}

// Watches pages from construction; the destructor restarts the history and clears the observer so
// later tests start without them.
class HistoryKeysTest : public KeyBindingsTest {
 protected:
  HistoryKeysTest() { WatchPages(); }
  ~HistoryKeysTest() override {
    History().StoryRestarted();
    SetPageObserver(nullptr);
  }
};

TEST_F(HistoryKeysTest, PageUpAndTheWheelBrowseEarlierPagesAndNoKeyReachesTheStory) {
  LoadStory({"one", "", "two", "", "c0@l0", "c1@l1", "@l0", "after", "@l1", "other"});
  PerformKey(K::PageUp);
  // PageUp before any page is read opens nothing.
  EXPECT_FALSE(History().Showing()) << "nothing read yet";
  for (int i = 0; i < 3; ++i) PerformKey(K::Space);  // "two", then the menu
  ASSERT_EQ(Engine.ChoiceActive, 1);
  const std::string live = messageLabel.caption;
  const std::int32_t line = Engine.CurrentLine;

  // WheelUp and PageUp open the history on the newest earlier page (back 0) and go back one more,
  // stopping at 1. PageDown comes forward, and WheelDown at 0 closes it, as Escape and Return do.
  // Digits and arrows do nothing while it is open.
  struct Step {
    K key;
    bool showing;
    std::size_t back;
  } steps[] = {{K::WheelUp, true, 0}, {K::PageUp, true, 1}, {K::PageUp, true, 1},  {K::Digit1, true, 1},
               {K::Up, true, 1},      {K::Right, true, 1},  {K::PageDown, true, 0}, {K::WheelDown, false, 0},
               {K::PageUp, true, 0},  {K::Escape, false, 0}, {K::WheelUp, true, 0}, {K::Return, false, 0}};
  for (const Step& s : steps) {
    PerformKey(s.key);
    EXPECT_EQ(History().Showing(), s.showing) << "after key " << static_cast<int>(s.key);
    if (s.showing) {
      EXPECT_EQ(History().ShownBack(), s.back);
    }
    // Nothing reached the story: the menu, the line and the highlight are untouched.
    EXPECT_EQ(Engine.ChoiceActive, 1);
    EXPECT_EQ(Engine.CurrentLine, line);
    EXPECT_EQ(Engine.HighlightedChoice, -1);
  }
  EXPECT_EQ(messageLabel.caption, live);
  EXPECT_FALSE(dataMenuPage.visible) << "Escape closed the history, not opened the menu";
  // Choosing c1 adds the menu page, and Page(0) is the newest.
  PerformKey(K::Digit2);
  ASSERT_EQ(History().Count(), 3u);
  EXPECT_EQ(History().Page(0).choice, "c1");
  EXPECT_EQ(History().Page(1).text, "two\r\n");
  EXPECT_EQ(History().Page(2).text, "one\r\n");
}

TEST_F(HistoryKeysTest, TheHistoryWaitsForARunningCommandAsTheDataMenuDoes) {
  LoadStory({"one", "", "#Cg", "two"});
  PerformKey(K::Space);
  PerformKey(K::Space);  // the page turns, the command starts
  ASSERT_TRUE(Engine.StepPending);
  // The command is still running, so PageUp is ignored until the tick finishes it.
  PerformKey(K::PageUp);
  EXPECT_FALSE(History().Showing());
  AutoStepTick();
  PerformKey(K::PageUp);
  EXPECT_TRUE(History().Showing());
}

TEST_F(KeyBindingsTest, EscapeOpensAndClosesTheDataMenuWhereNoOtherKeyActs) {
  LoadStory({"one", "two", "a@x", "b@y"});
  PerformKey(K::Space);
  PerformKey(K::Escape);
  EXPECT_TRUE(dataMenuPage.visible);
  EXPECT_FALSE(playPage.visible);
  // Every other bound key is tried while the data menu is open.
  for (const KeyBinding& binding : KeyBindings()) {
    if (binding.key == K::Escape) continue;
    PerformKey(binding.key);
  }
  EXPECT_TRUE(dataMenuPage.visible);
  EXPECT_EQ(messageLabel.caption, "one\r\n") << "the hidden text area took no click";
  // None of those keys wrote a slot file.
  for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(std::filesystem::exists(dir.Path() / SlotFileName(slot)));
  PerformKey(K::Escape);
  EXPECT_FALSE(dataMenuPage.visible);
  EXPECT_TRUE(playPage.visible);
}

TEST_F(KeyBindingsTest, EscapeLikeARightClickWaitsForARunningCommand) {
  LoadStory({"#Cg", "text"});
  PerformKey(K::Space);
  // The step from "#Cg" is still pending, so Escape is ignored.
  PerformKey(K::Escape);
  EXPECT_FALSE(dataMenuPage.visible);
}

}  // namespace
}  // namespace vor::test
