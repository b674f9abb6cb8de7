/*
 * Checks PageHistory: pages and choices are kept newest first up to a fixed capacity, and a view
 * opens on them and is moved Older or Newer, with a mark giving its place. Plain tests drive the
 * history by hand through PageEnded and ChoiceTaken. EnginePagesTest instead hooks the engine's
 * page observer to the shared History() and reads a story, so the entries come from real page
 * turns. Both check that a restart empties the history.
 */
#include "frontend/page_history.h"

#include <gtest/gtest.h>

#include "common/code_page.h"
#include "common/errors.h"
#include "engine/page_observer.h"
#include "tests/support/engine_fixture.h"

namespace vor::test {
namespace {

// Pages hold Shift-JIS bytes, so literals are converted before being compared with the page text.
std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8).value(); }

TEST(PageHistoryTest, PagesComeNewestFirstAndBrowsingStaysWithinThem) {
  PageHistory history;
  int changes = 0;
  history.changed = [&] { ++changes; };
  EXPECT_FALSE(history.Open()) << "nothing to show";
  history.PageEnded("");
  EXPECT_EQ(history.Count(), 0u) << "an empty page is not a page read";
  history.PageEnded("a\r\n");
  // A choice becomes its own entry between the pages around it, which is why three entries come
  // from two pages.
  history.ChoiceTaken("left");
  history.PageEnded("b\r\nc\r\n");
  ASSERT_EQ(history.Count(), 3u);
  // Index 0 is the newest entry; an index at or past Count() throws RangeError.
  EXPECT_EQ(history.Page(0).text, "b\r\nc\r\n");
  EXPECT_EQ(history.Page(1).choice, "left");
  EXPECT_EQ(history.Page(2).text, "a\r\n");
  EXPECT_THROW(history.Page(3), RangeError);

  EXPECT_TRUE(history.Open());
  // Each step applies one move, then checks whether the view is open, how far back it sits and the
  // mark shown.
  struct Step {
    void (PageHistory::*move)();
    bool showing;
    std::size_t back;
    const char* mark;
  } steps[] = {{&PageHistory::Older, true, 1, "履歴 2/3"}, {&PageHistory::Older, true, 2, "履歴 1/3"},
               {&PageHistory::Older, true, 2, "履歴 1/3"}, {&PageHistory::Newer, true, 1, "履歴 2/3"},
               {&PageHistory::Newer, true, 0, "履歴 3/3"}, {&PageHistory::Newer, false, 0, "履歴 3/3"},
               {&PageHistory::Newer, false, 0, "履歴 3/3"}};
  for (const Step& s : steps) {
    (history.*s.move)();
    EXPECT_EQ(history.Showing(), s.showing);
    EXPECT_EQ(history.ShownBack(), s.back);
    EXPECT_EQ(HistoryMark(history), s.mark);
  }
  EXPECT_EQ(changes, 6) << "one for opening, four moves, one for closing; none at the ends";

  history.Open();
  // A restart drops every entry and closes an open view.
  history.StoryRestarted();
  EXPECT_EQ(history.Count(), 0u);
  EXPECT_FALSE(history.Showing());
}

TEST(PageHistoryTest, TheOldestPagesGoOnceItIsFull) {
  PageHistory history;
  // Five pages past capacity push out the five oldest, "0" to "4".
  for (std::size_t i = 0; i < PageHistory::kCapacity + 5; ++i) history.PageEnded(std::to_string(i));
  EXPECT_EQ(history.Count(), PageHistory::kCapacity);
  EXPECT_GE(PageHistory::kCapacity, 200u);
  EXPECT_EQ(history.Page(0).text, std::to_string(PageHistory::kCapacity + 4));
  EXPECT_EQ(history.Page(PageHistory::kCapacity - 1).text, "5");
}

TEST(PageHistoryTest, APageShowsAsItWasAndAChoiceAfterAnArrow) {
  EXPECT_EQ(HistoryPageText({Sjis("森に入った。\r\n"), ""}), "森に入った。\r\n");
  // A choice-only entry is shown after an arrow and a space, with a line break added; a page is
  // shown unchanged.
  EXPECT_EQ(HistoryPageText({"", Sjis("森の小道を行く")}), "▶ 森の小道を行く\r\n");
}

// The engine's own page turns, fed to the history as the window does.
class EnginePagesTest : public EngineTest {
 protected:
  EnginePagesTest() { WatchPages(); }
  // History() is shared, so it is cleared and the observer removed, keeping later tests from
  // seeing these pages.
  ~EnginePagesTest() override {
    History().StoryRestarted();
    SetPageObserver(nullptr);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // Counts back from Count()-1 down to 0 so the texts come oldest first; the post-decrement test
    // stops at 0 without unsigned underflow.
    for (std::size_t back = History().Count(); back-- > 0;) {
      const HistoryPage& page = History().Page(back);
      texts.push_back(page.choice.empty() ? page.text : "> " + page.choice);
    }
    return texts;
  }
};

TEST_F(EnginePagesTest, EveryPageThatLeavesTheScreenIsKeptInOrder) {
  LoadStory({"1", "2", "3", "4", "5", "", "", "6", "#Cg", "7", "q@a", "r@b", "@a", "x", "@b", "y"});
  for (int i = 0; i < 12; ++i) {
    AdvanceScript();
    AutoStepTick();
  }
  SelectChoice(1);
  AutoStepTick();
  AutoStepTick();
  EXPECT_EQ(messageLabel.caption, "y\r\n");
  // The expected pages: four lines form a full page, "5" is closed by the empty lines, and the
  // picture command does not split "6" from "7". The second option, "r", appears as a choice
  // entry, while "y" is still on screen and so not yet kept.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1\r\n2\r\n3\r\n4\r\n", "5\r\n", "6\r\n7\r\n", "> r"}));
  // A slot loaded, or the story begun again, starts a new history.
  ResetEngine();
  EXPECT_EQ(History().Count(), 0u);
}

}  // namespace
}  // namespace vor::test
