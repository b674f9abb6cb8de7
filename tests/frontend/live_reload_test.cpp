/*
 * Checks that a watched story or picture, saved again on disk, is taken up once its file has
 * stayed unchanged for a number of polls, and that each later save starts that wait again.
 * RecordingNotice stands in for the on-screen notice, so the tests can count the messages and see
 * whether one is showing. The fixture routes the reload's notices to it and saves files through
 * helpers that always move the modification time forward. Each test loads a story, calls Start or
 * Toggle, saves a changed file and polls until the engine's label, picture or script lines show
 * the change.
 */
#include "frontend/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/engine_fixture.h"
#include "tests/support/media_fixtures.h"

namespace vor::test {
namespace {

// Keeps every notice text in the order shown; visible holds only the result of the latest show or
// hide.
class RecordingNotice : public ReloadNotice {
 public:
  std::vector<std::string> shown;
  bool visible = false;
  void ShowNotice(const std::string& textUtf8) override {
    shown.push_back(textUtf8);
    visible = true;
  }
  void HideNotice() override { visible = false; }
};

class LiveReloadTest : public EngineTest {
 protected:
  LiveReloadTest() { reload.SetNotice(&notice); }

  // Each save gets its own modification time, however fast the test writes.
  void Save(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = dir.Write(relative, bytes);
    // The counter is raised before use, so the first save is stamped one second ahead, the second
    // two seconds ahead, and so on. Times therefore strictly grow even when two writes land in the
    // same clock tick, and a watcher comparing times cannot miss a save.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(++saves_));
  }
  void SaveStory(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    Save("dat/1.txt", text);
  }
  // Looks until the change is taken up; how many looks that took.
  int PollsUntil(const std::function<bool()>& done) {
    // The result is 1-based, so a change taken up on the first poll gives 1; 0 means it was not
    // taken up within ten polls, which is why tests expecting success check for more than 0.
    for (int polls = 1; polls <= 10; ++polls) {
      reload.Poll();
      if (done()) return polls;
    }
    return 0;
  }

  RecordingNotice notice;
  LiveReload reload;

 private:
  int saves_ = 0;
};

TEST_F(LiveReloadTest, AChangeIsTakenUpOnceItHasSettled) {
  LoadStory({"a", "b"});
  AdvanceScript();
  reload.Start();
  reload.Poll();
  EXPECT_EQ(messageLabel.caption, "a\r\n");
  SaveStory({"A!", "b"});
  reload.Poll();
  SaveStory({"A!!", "b"});  // a second step of the same save: the wait starts again
  // The second save restarts the quiet count, so the change lands on poll 1 + kQuietPolls after
  // it, and a clean reload shows no notice at all.
  EXPECT_EQ(PollsUntil([&] { return messageLabel.caption == "A!!\r\n"; }), 1 + LiveReload::kQuietPolls);
  EXPECT_TRUE(notice.shown.empty());
}

TEST_F(LiveReloadTest, AScriptThatNoLongerLoadsIsToldOnceAndTheOldOneGoesOn) {
  LoadStory({"a", "b", "c"});
  AdvanceScript();
  reload.Start();
  SaveStory({"a", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", "c"});
  // Ten polls is enough to take the bad save up, yet the notice must appear only once however many
  // polls see the same failure.
  for (int i = 0; i < 10; ++i) reload.Poll();
  ASSERT_EQ(notice.shown.size(), 1u);
  // The seventeen-number line is the story's second line, and the notice must name that line.
  EXPECT_NE(notice.shown[0].find("2 行目"), std::string::npos) << notice.shown[0];
  EXPECT_TRUE(notice.visible);
  AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "a\r\nb\r\n");
  SaveStory({"a", "b", "C!"});
  // Saving a version that loads again replaces the script and hides the old notice without showing
  // a new one.
  EXPECT_GT(PollsUntil([&] { return Engine.ScriptLines[2] == "C!"; }), 0);
  EXPECT_FALSE(notice.visible);
  EXPECT_EQ(notice.shown.size(), 1u);
  AdvanceScript();
  EXPECT_EQ(messageLabel.caption, "a\r\nb\r\nC!\r\n");
}

TEST_F(LiveReloadTest, APictureChangedOnDiskIsShownAnew) {
  Save("dat/p.bmp", BmpFile(4, 4, 0xFF0000));
  LoadStory({"#Cg p.bmp", "a"});
  AdvanceScript();
  ASSERT_EQ(pictureImage.width, 4);
  reload.Start();
  reload.Poll();
  Save("dat/p.bmp", BmpFile(8, 6, 0x00FF00));
  EXPECT_EQ(PollsUntil([&] { return pictureImage.width == 8; }), 1 + LiveReload::kQuietPolls);
  EXPECT_EQ(pictureImage.height, 6);
}

TEST_F(LiveReloadTest, OffNothingIsLookedAt) {
  LoadStory({"a"});
  AdvanceScript();
  reload.Toggle();
  EXPECT_TRUE(reload.Watching());
  ASSERT_EQ(notice.shown.size(), 1u);
  reload.Toggle();
  EXPECT_FALSE(reload.Watching());
  EXPECT_EQ(notice.shown.size(), 2u);
  // Toggling shows one notice each way; the second goes away by itself after kShortNoticePolls
  // polls.
  for (int i = 0; i < LiveReload::kShortNoticePolls; ++i) reload.Poll();
  EXPECT_FALSE(notice.visible);
  SaveStory({"A!"});
  for (int i = 0; i < 10; ++i) reload.Poll();
  EXPECT_EQ(Engine.ScriptLines[0], "a");
}

}  // namespace
}  // namespace vor::test
