/*
 * Tests ReloadScriptKeepingPlace, which takes a freshly read script table and puts the reader back
 * in place. The reader lands on the same page rebuilt from the new lines, or on the nearest label
 * above when that page is gone, and stays untouched when only comments changed. Each test plays an
 * old script with ClickAndSettle, rewrites it with WriteStory, reloads it through ReadScriptTable,
 * and checks the outcome, the shown page and what one more click shows. Rerunning the page must
 * not play sounds, restart unchanged music or end the story, and a failing command comes back as
 * an error while the rest of the page still runs.
 */
#include "engine/script_reload.h"

#include <gtest/gtest.h>

#include "media/music.h"
#include "media/sound_effects.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/media_fixtures.h"

namespace vor::test {
namespace {

using ScriptReloadTest = EngineTest;

// One click, then ticks until no step is pending, so a command that takes time has finished before
// anything is checked.
void ClickAndSettle() {
  AdvanceScript();
  while (Engine.StepPending) AutoStepTick();
}

// Joins lines the way the caption holds them; for example, Page({"a", "b"}) is "a" CR LF "b" CR
// LF.
std::string Page(std::initializer_list<const char*> lines) {
  std::string page;
  for (const char* line : lines) page += std::string(line) + "\r\n";
  return page;
}

TEST_F(ScriptReloadTest, TheReaderKeepsTheirPlace) {
  // clicks is how many times the old script is advanced before it is rewritten; page is the
  // caption right after the reload.
  struct Case {
    const char* what;
    std::initializer_list<std::string> oldScript;
    int clicks;
    std::initializer_list<std::string> newScript;
    ReloadOutcome outcome;
    std::string page;
    std::string pageAfterClick;  // one more click after the reload
  } cases[] = {
      {"a shown line edited", {"a", "b", "c", "", "d"}, 2, {"a", "B!", "c", "", "d"},
       ReloadOutcome::SamePage, Page({"a", "B!"}), Page({"a", "B!", "c"})},
      {"the next line edited", {"a", "b", "c"}, 2, {"a", "b", "C!"},
       ReloadOutcome::SamePage, Page({"a", "b"}), Page({"a", "b", "C!"})},
      {"a line added above the page", {"p", "", "a", "b", "c"}, 3, {"new", "", "p", "", "a", "b", "c"},
       ReloadOutcome::SamePage, Page({"a", "b"}), Page({"a", "b", "c"})},
      {"lines added after the last one read", {"a", "b"}, 2, {"a", "b", "c", "d"},
       ReloadOutcome::SamePage, Page({"a", "b"}), Page({"a", "b", "c"})},
      {"a line added inside the page", {"a", "b", "c"}, 2, {"a", "x", "b", "c"},
       ReloadOutcome::SamePage, Page({"a", "x", "b"}), Page({"a", "x", "b", "c"})},
      {"a line of the page deleted", {"a", "b", "c", "d"}, 3, {"a", "c", "d"},
       ReloadOutcome::SamePage, Page({"a", "c"}), Page({"a", "c", "d"})},
      {"a page break put into the page", {"a", "b", "c", "d"}, 3, {"a", "", "b", "c", "d"},
       ReloadOutcome::SamePage, Page({"b", "c"}), Page({"b", "c", "d"})},
      {"the page reached by a jump that keeps it", {"a", "#Goto @x", "skipped", "@x", "b", "c"}, 2,
       {"a", "#Goto @x", "skipped", "@x", "B!", "c"}, ReloadOutcome::SamePage, Page({"a", "B!"}),
       Page({"a", "B!", "c"})},
      {"the page gone: the nearest label above", {"@top", "t", "", "@mid", "m1", "m2", "", "e"}, 3,
       {"@top", "t", "", "e"}, ReloadOutcome::NearestLabel, Page({"t"}), Page({"e"})},
      {"the page gone, no label above: the top", {"t", "", "m1", "m2", "", "e"}, 3, {"t", "", "e"},
       ReloadOutcome::NearestLabel, Page({"t"}), Page({"e"})},
      {"a comment changed: nothing to do", {"a", "b // note", "c"}, 2, {"a", "b // other note", "c"},
       ReloadOutcome::Unchanged, Page({"a", "b "}), Page({"a", "b ", "c"})},
  };
  // ResetEngine starts each case afresh, since all the cases share one fixture. For example, in "a
  // page break put into the page", three clicks show a, b and c; the new script puts a blank line
  // after a, so the page now begins at b and shows b and c, and the next click adds d.
  for (const Case& c : cases) {
    ResetEngine();
    LoadStory(c.oldScript);
    for (int i = 0; i < c.clicks; ++i) ClickAndSettle();
    WriteStory(c.newScript);
    const ReloadResult result = ReloadScriptKeepingPlace(ReadScriptTable(kScriptFileName));
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    EXPECT_FALSE(result.error) << c.what;
    EXPECT_EQ(messageLabel.caption, c.page) << c.what;
    // The reload leaves no step pending, so the next click acts at once.
    EXPECT_FALSE(Engine.StepPending) << c.what;
    ClickAndSettle();
    EXPECT_EQ(messageLabel.caption, c.pageAfterClick) << c.what;
  }
}

TEST_F(ScriptReloadTest, AMenuOnShowIsShownAsTheNewScriptHasIt) {
  LoadStory({"q", "", "yes@y", "no@n", "@y", "Y", "@n", "N"});
  ClickAndSettle();
  ClickAndSettle();
  ASSERT_EQ(VisibleCaptions(), (std::vector<std::string>{"yes", "no"}));
  WriteStory({"q", "", "yes@y", "maybe@m", "no@n", "@y", "Y", "@m", "M", "@n", "N"});
  // The menu on show is rebuilt from the new lines, so the added choice appears in its place and
  // index 1 now leads to @m.
  EXPECT_EQ(ReloadScriptKeepingPlace(ReadScriptTable(kScriptFileName)).outcome, ReloadOutcome::SamePage);
  EXPECT_EQ(VisibleCaptions(), (std::vector<std::string>{"yes", "maybe", "no"}));
  EXPECT_EQ(Engine.ChoiceActive, 1);
  SelectChoice(1);
  while (Engine.StepPending) AutoStepTick();
  EXPECT_EQ(messageLabel.caption, Page({"M"}));
}

// Run again, the page makes no sound, does not start its music over and does not end
// the story; what the reader sees is all it changes.
TEST_F(ScriptReloadTest, RunningThePageAgainIsQuiet) {
  LoadStory({"#Midi m.mid", "#Wave w.wav", "a", "b", "c"});
  for (int i = 0; i < 3; ++i) ClickAndSettle();
  ASSERT_EQ(Engine.CurrentMidi, "m.mid");
  // Cleared so that any sound or music started by the reload would show up here.
  WaveFileName.clear();
  MidiFileName.clear();
  // The #End now follows a; the rerun page must not act on it, and only the next click does.
  WriteStory({"#Midi m.mid", "#Wave w.wav", "a", "#End", "b", "c"});
  ReloadScriptKeepingPlace(ReadScriptTable(kScriptFileName));
  EXPECT_EQ(WaveFileName, "");
  EXPECT_EQ(MidiFileName, "");
  EXPECT_FALSE(app.terminateRequested);
  EXPECT_EQ(messageLabel.caption, Page({"a"}));
  ClickAndSettle();
  EXPECT_TRUE(app.terminateRequested);
}

TEST_F(ScriptReloadTest, NewMusicOnThePageIsPlayed) {
  LoadStory({"#Midi m.mid", "a"});
  ClickAndSettle();
  WriteStory({"#Midi other.mid", "a"});
  ReloadScriptKeepingPlace(ReadScriptTable(kScriptFileName));
  EXPECT_EQ(Engine.CurrentMidi, "other.mid");
  EXPECT_EQ(MidiFileName, "dat\\other.mid");
}

// A slot does not say where its page began; the page break above the reader does.
TEST_F(ScriptReloadTest, AfterASlotLoadThePageBreakAboveIsThePageStart) {
  LoadStory({"p", "", "a", "b", "c"});
  for (int i = 0; i < 3; ++i) ClickAndSettle();
  SaveToSlot(0);
  ClickAndSettle();
  LoadFromSlot(0);
  // A value of -1 means the slot gave no page start, so the reload must take it from the blank
  // line above.
  ASSERT_EQ(Engine.PageStartLine, -1);
  // The new script adds lines above the page, so the old line numbers no longer match the page.
  WriteStory({"new", "", "p", "", "a", "B!", "c"});
  EXPECT_EQ(ReloadScriptKeepingPlace(ReadScriptTable(kScriptFileName)).outcome, ReloadOutcome::SamePage);
  EXPECT_EQ(messageLabel.caption, Page({"a", "B!"}));
}

TEST_F(ScriptReloadTest, AStepThatFailsIsToldAndTheRestStillRuns) {
  LoadStory({"a", "b"});
  ClickAndSettle();
  ClickAndSettle();
  dir.Write("dat/broken.bmp", "BM not a bitmap");
  WriteStory({"a", "#Cg broken.bmp", "b"});
  // The broken bitmap fails to load; the error is returned and the line after the command is still
  // shown.
  const ReloadResult result = ReloadScriptKeepingPlace(ReadScriptTable(kScriptFileName));
  ASSERT_TRUE(result.error);
  EXPECT_FALSE(result.error->empty());
  EXPECT_EQ(messageLabel.caption, Page({"a", "b"}));
}

}  // namespace
}  // namespace vor::test
