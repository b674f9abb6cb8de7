// Shift+R and the notice bar of live reload, in the window on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "app/main_window.h"
#include "app/window_zoom.h"
#include "engine/application.h"
#include "engine/story_engine.h"
#include "frontend/live_reload.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// Each test gets a fresh story folder, a recording application and a window; live reload is global
// state read through TheLiveReload(), so each test must leave watching off as it found it.
class NoticeBarTest : public ::testing::Test {
 protected:
  NoticeBarTest() {
    // The application is set before the window is built, and the destructor clears it only after
    // the window and engine are gone.
    SetApplication(&app);
    dir.Write("dat/1.txt", "one\r\ntwo\r\n");
    window = std::make_unique<MainWindow>();
    bar = window->findChild<QLabel*>(QStringLiteral("reloadNotice"));
  }
  ~NoticeBarTest() override {
    // Zoom is remembered, so it is put back to 1 before the window goes, keeping later tests at
    // the default size.
    window->SetZoom(1);
    window.reset();
    ReleaseEngine();
    SetApplication(nullptr);
  }
  // Keys are sent to the message label, so Shift+R reaches the window through the same widget as
  // the story's own keys.
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&window->FindWidget("messageLabel"), &press);
  }

  test::TempDir dir;
  RecordingApplication app;
  std::unique_ptr<MainWindow> window;
  QLabel* bar = nullptr;
};

TEST_F(NoticeBarTest, ShiftRTurnsWatchingOnAndOffAndSaysSo) {
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisibleTo(window.get()));
  // A plain R leaves watching off; only Shift+R toggles it.
  Key(Qt::Key_R, Qt::NoModifier);
  EXPECT_FALSE(TheLiveReload().Watching());
  Key(Qt::Key_R, Qt::ShiftModifier);
  EXPECT_TRUE(TheLiveReload().Watching());
  EXPECT_TRUE(bar->isVisibleTo(window.get()));
  EXPECT_TRUE(bar->text().contains(QStringLiteral("Shift+R")));
  Key(Qt::Key_R, Qt::ShiftModifier);
  EXPECT_FALSE(TheLiveReload().Watching());
  // The story still takes its keys.
  Key(Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(window->FindControl("messageLabel").Caption(), "one\r\ntwo\r\n");
}

TEST_F(NoticeBarTest, TheBarLiesAlongTheBottomAndLetsClicksThrough) {
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
  for (int zoom : {1, 2}) {
    window->SetZoom(zoom);
    TheLiveReload().Toggle();
    EXPECT_EQ(bar->width(), window->width()) << zoom;
    // QRect::bottom() is top plus height minus one, so a bar flush with the bottom edge has
    // bottom() equal to the window height less one.
    EXPECT_EQ(bar->geometry().bottom(), window->height() - 1) << zoom;
    EXPECT_LT(bar->height(), window->height() / 3) << zoom;
    TheLiveReload().Toggle();
  }
}

}  // namespace
}  // namespace vor
