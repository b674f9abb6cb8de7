/*
 * Checks ReadingModes: skip, auto read and a held Ctrl, each driven by ticks of a single timer
 * slot. The fixture gives the modes their hooks: setTimer records the slot's interval, with 0
 * meaning off; effectSounding is under the test's control; onChange records each change of mode.
 * Read marks are kept in the fixture across Reload calls, so a story read by clicks and then
 * reloaded has those lines already marked read. Ticks move a fake clock 50 ms per tick.
 */
#include "frontend/reading_modes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/read_marks.h"
#include "frontend/preferences.h"
#include "media/music.h"
#include "media/sound_effects.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

class ReadingModesTest : public EngineTest {
 protected:
  ReadingModesTest() {
    // The read marks and preferences are global, so the destructor unhooks and resets them for the
    // next test.
    UseReadMarks(&marks);
    ThePreferences() = Preferences{};
    modes.setTimer = [this](int slot, int interval) {
      // Only kTimerSlot may be set; the interval is kept, and 0 means the slot was turned off.
      EXPECT_EQ(slot, ReadingModes::kTimerSlot);
      timerInterval = interval;
    };
    modes.effectSounding = [this] { return effectSounding; };
    modes.onChange = [this](ReadingMode mode) { changes.push_back(mode); };
  }
  ~ReadingModesTest() override {
    UseReadMarks(nullptr);
    ThePreferences() = Preferences{};
  }

  // The story from its start, as a new run would begin it.
  void Reload(std::initializer_list<std::string> lines) {
    // The marks are a fixture member and survive the reset, so lines read before stay read;
    // clearing the caption makes the screen start empty.
    ResetEngine();
    messageLabel.caption.clear();
    LoadStory(lines);
  }

  // Reads the story through by clicks (and ticks after commands) until it waits at a
  // menu, stops or reaches its end; every text line on the way becomes read.
  void ReadThrough(int clicks) {
    for (int i = 0; i < clicks; ++i) {
      AdvanceScript();
      while (Engine.StepPending) AutoStepTick();
    }
  }

  // Ticks the slot `count` times, 50 ms apart.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      now += 50;
      modes.Tick(now);
    }
  }

  ReadMarks marks;
  ReadingModes modes;
  std::uint32_t now = 1000;
  int timerInterval = 0;
  bool effectSounding = false;
  std::vector<ReadingMode> changes;
};

const std::initializer_list<std::string> kStory = {
    "one", "two", "", "#Cg p.bmp", "#Midi m.mid", "#Wave w.wav", "three", "four", "left@l", "right@r",
    "@l",  "five", "#Stop", "@r", "six"};

TEST_F(ReadingModesTest, SkipPassesReadLinesOneAPageATickAndStopsShowingTheFirstUnreadOne) {
  Reload({"one", "two", "three", "four"});
  // Only "one" and "two" are marked read; "three" is the first unread line.
  ReadThrough(2);  // one, two read
  Reload({"one", "two", "three", "four"});
  modes.ToggleSkip(now);
  EXPECT_EQ(timerInterval, ReadingModes::kTickIntervalMs);
  // Tick 1 shows "one" and tick 2 shows "two"; tick 3 reaches the unread "three", shows it, sets
  // the mode to Off and turns the timer to 0.
  Ticks(1);
  EXPECT_EQ(messageLabel.caption, "one\r\n");
  Ticks(1);
  EXPECT_EQ(messageLabel.caption, "one\r\ntwo\r\n");
  EXPECT_EQ(modes.Mode(), ReadingMode::Skip);
  Ticks(1);
  EXPECT_EQ(messageLabel.caption, "one\r\ntwo\r\nthree\r\n") << "the unread line is shown";
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
  EXPECT_EQ(timerInterval, 0);
  // Once off, more ticks show nothing: the line count stays at 3.
  Ticks(3);
  EXPECT_EQ(Engine.MessageLineCount, 3);
  EXPECT_EQ(changes, (std::vector{ReadingMode::Skip, ReadingMode::Off}));
}

TEST_F(ReadingModesTest, AnEditedLineCountsAsUnread) {
  Reload({"one", "two", "three"});
  ReadThrough(3);
  // "TWO" does not match the line read as "two", so skip stops on it.
  Reload({"one", "TWO", "three"});
  modes.ToggleSkip(now);
  Ticks(5);
  EXPECT_EQ(messageLabel.caption, "one\r\nTWO\r\n");
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
}

TEST_F(ReadingModesTest, SkipFollowsPicturesAndMusicStartsNoEffectAndStopsAtTheMenu) {
  Reload(kStory);
  ReadThrough(5);  // up to the menu
  ASSERT_EQ(Engine.ChoiceActive, 1);
  // Media from the read-through is closed and cleared, so what is checked afterwards comes from
  // the skip alone.
  MidiClose();
  WaveStop();
  WaveFileName.clear();
  Reload(kStory);
  modes.ToggleSkip(now);
  Ticks(20);
  EXPECT_EQ(Engine.ChoiceActive, 1);
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
  EXPECT_EQ(Engine.CurrentCg, "p.bmp");
  EXPECT_EQ(Engine.CurrentMidi, "m.mid");
  EXPECT_EQ(MidiFileName, "dat\\m.mid");
  EXPECT_EQ(WaveFileName, "") << "no effect started while skipping";
  // The same story read by clicks plays the effect: the hold ends with the skip.
  Reload(kStory);
  ReadThrough(3);
  EXPECT_EQ(WaveFileName, "dat\\w.wav");
}

TEST_F(ReadingModesTest, SkipStopsBeforeStopAndTheEndWithoutTakingThem) {
  struct Case {
    std::initializer_list<std::string> story;
    std::string shown;
  };
  // Skip stops before a #Stop, and at the story's end, without running the stop or asking the app
  // to end.
  const Case cases[] = {{{"one", "#Stop", "two"}, "one\r\n"}, {{"one", "two"}, "one\r\ntwo\r\n"}};
  for (const Case& c : cases) {
    Reload(c.story);
    ReadThrough(static_cast<int>(c.story.size()));
    // The clicks through to the end may have set the request; it is cleared so that only the skip
    // is checked.
    app.terminateRequested = false;
    Reload(c.story);
    modes.ToggleSkip(now);
    Ticks(10);
    EXPECT_EQ(messageLabel.caption, c.shown);
    EXPECT_EQ(Engine.Stopped, 0);
    EXPECT_FALSE(app.terminateRequested);
    EXPECT_EQ(modes.Mode(), ReadingMode::Off);
  }
}

TEST_F(ReadingModesTest, ThePreferencePassesUnreadLines) {
  // With skipUnread on, the never-read lines pass too; skip still stops at the menu, after five
  // ticks.
  ThePreferences().skipUnread = true;
  Reload({"one", "two", "three", "x@y", "@y", "after"});
  modes.ToggleSkip(now);
  Ticks(3);
  EXPECT_EQ(modes.Mode(), ReadingMode::Skip);
  Ticks(2);
  EXPECT_EQ(Engine.ChoiceActive, 1);
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
}

TEST_F(ReadingModesTest, TheSlotAfterSkippingIsTheSlotAfterClicking) {
  Reload(kStory);
  ReadThrough(5);
  SaveToSlot(0);
  Reload(kStory);
  modes.ToggleSkip(now);
  Ticks(20);
  SaveToSlot(1);
  // Skipping must leave the engine in the same state as clicking, down to the bytes of the save
  // file.
  EXPECT_EQ(dir.Read("save0.dat"), dir.Read("save1.dat"));
  EXPECT_EQ(dir.Read("save1.dat").size(), 2776u);
}

TEST_F(ReadingModesTest, AHeldCtrlSkipsOnlyAfterAMomentAloneAndUntilReleased) {
  Reload({"1", "2", "3", "4", "5", "6", "7", "8"});
  ReadThrough(8);
  Reload({"1", "2", "3", "4", "5", "6", "7", "8"});
  // The hold arms the timer at once but waits for a moment before skipping: at 100 ms nothing has
  // moved, and by 200 ms skip is on and two lines are shown.
  modes.StartHold(now);
  EXPECT_EQ(timerInterval, ReadingModes::kTickIntervalMs) << "armed to see the moment pass";
  Ticks(2);  // 100 ms
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
  EXPECT_EQ(messageLabel.caption, "");
  Ticks(2);
  EXPECT_EQ(modes.Mode(), ReadingMode::Skip);
  EXPECT_EQ(Engine.MessageLineCount, 2);
  modes.EndHold();
  Ticks(3);
  // Ending the hold stops skipping and turns the timer off.
  EXPECT_EQ(Engine.MessageLineCount, 2);
  EXPECT_EQ(timerInterval, 0);
  // Ctrl on the way to Ctrl+Plus.
  modes.StartHold(now);
  Ticks(1);
  // Cancelled before the moment passes, the hold never skips.
  modes.CancelHold();
  Ticks(5);
  EXPECT_EQ(Engine.MessageLineCount, 2);
}

TEST_F(ReadingModesTest, SkipAndAutoEndWhenTheDataMenuOpens) {
  Reload({"1", "2", "3"});
  ReadThrough(3);
  Reload({"1", "2", "3"});
  for (const bool skip : {true, false}) {
    CloseDataMenu();
    skip ? modes.ToggleSkip(now) : modes.ToggleAuto(now);
    // The menu opens after the mode is turned on, and 100 ticks later the mode is off with nothing
    // shown.
    OpenDataMenu();
    Ticks(100);
    EXPECT_EQ(modes.Mode(), ReadingMode::Off);
    EXPECT_EQ(messageLabel.caption, "");
  }
}

TEST_F(ReadingModesTest, AutoWaitsLongerForLongerLinesThenStepsAsAClick) {
  struct Case {
    std::string line;
    int speed;
  };
  // The cases are a short and a long line at the same speed, and a four-byte line, counted as two
  // characters, at speeds 9 and 1.
  const Case cases[] = {{"ab", 5}, {std::string(40, 'x'), 5}, {"\x82\xa0\x82\xa2", 9}, {"\x82\xa0\x82\xa2", 1}};
  for (const Case& c : cases) {
    ThePreferences().autoReadSpeed = c.speed;
    Reload({c.line, "next"});
    AdvanceScript();
    modes.ToggleAuto(now);
    const int delay = AutoReadDelayMs(CharacterCount(c.line), c.speed);
    int waited = 0;
    // Ticks until the next line appears, giving up after 60 s of fake time.
    while (Engine.MessageLineCount == 1 && waited < 60000) {
      Ticks(1);
      waited += 50;
    }
    EXPECT_GE(waited, delay) << c.line;
    // The step lands within 150 ms after the delay, that is within three 50 ms ticks of it.
    EXPECT_LE(waited, delay + 150) << c.line;
    EXPECT_EQ(messageLabel.caption, c.line + "\r\nnext\r\n");
    modes.StopAll();
  }
  EXPECT_LT(AutoReadDelayMs(2, 5), AutoReadDelayMs(40, 5));
  // A higher speed means a shorter delay.
  EXPECT_LT(AutoReadDelayMs(2, 9), AutoReadDelayMs(2, 1));
  EXPECT_EQ(CharacterCount("\x82\xa0\x82\xa2x"), 3);
}

TEST_F(ReadingModesTest, AutoWaitsForTheEffectPausesAtTheMenuAndEndsAtStop) {
  Reload({"one", "x@y", "@y", "after", "#Stop", "never"});
  AdvanceScript();
  modes.ToggleAuto(now);
  effectSounding = true;
  // 200 ticks are 10 s of fake time with no step while the effect sounds.
  Ticks(200);
  EXPECT_EQ(messageLabel.caption, "one\r\n") << "held while the effect sounds";
  effectSounding = false;
  Ticks(2);
  EXPECT_EQ(Engine.ChoiceActive, 1);
  Ticks(200);
  // Auto only pauses at a menu and stays on.
  EXPECT_EQ(modes.Mode(), ReadingMode::Auto) << "paused at the menu, still on";
  SelectChoice(0);
  AutoStepTick();
  EXPECT_EQ(messageLabel.caption, "after\r\n");
  Ticks(100);
  // Unlike skip, auto runs the #Stop, which sets Stopped and turns the mode off.
  EXPECT_EQ(Engine.Stopped, 1);
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
}

TEST_F(ReadingModesTest, TogglesTurnEachOtherOff) {
  modes.ToggleAuto(now);
  EXPECT_EQ(modes.Mode(), ReadingMode::Auto);
  modes.ToggleSkip(now);
  EXPECT_EQ(modes.Mode(), ReadingMode::Skip);
  modes.ToggleSkip(now);
  EXPECT_EQ(modes.Mode(), ReadingMode::Off);
  modes.ToggleAuto(now);
  modes.StartHold(now);
  // The hold ends auto, yet Active stays true because the hold itself is armed.
  EXPECT_EQ(modes.Mode(), ReadingMode::Off) << "Ctrl is another key: auto ends";
  EXPECT_TRUE(modes.Active());
  modes.StopAll();
  EXPECT_FALSE(modes.Active());
  EXPECT_EQ(timerInterval, 0);
}

}  // namespace
}  // namespace vor::test
