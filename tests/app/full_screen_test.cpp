// Full screen, the key help and the history of pages in the window, on the offscreen
// platform (one screen 800 pixels wide).
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/key_help_dialog.h"
#include "app/key_input.h"
#include "app/main_window.h"
#include "app/window_zoom.h"
#include "common/code_page.h"
#include "engine/application.h"
#include "engine/story_engine.h"
#include "frontend/key_help.h"
#include "frontend/page_history.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// Only a bare F11, a bare F1, or Alt with Return or Enter names a window command; an added Ctrl,
// as on F11 or Alt+Ctrl+Return, gives none, as does plain Return.
TEST(WindowCommandTest, KeysOfTheWindowItself) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<WindowCommand> command;
  } cases[] = {
      {Qt::Key_F11, Qt::NoModifier, WindowCommand::ToggleFullScreen},
      {Qt::Key_Return, Qt::AltModifier, WindowCommand::ToggleFullScreen},
      {Qt::Key_Enter, Qt::AltModifier, WindowCommand::ToggleFullScreen},
      {Qt::Key_F1, Qt::NoModifier, WindowCommand::ShowKeyHelp},
      {Qt::Key_Return, Qt::NoModifier, std::nullopt},
      {Qt::Key_F11, Qt::ControlModifier, std::nullopt},
      {Qt::Key_Return, Qt::AltModifier | Qt::ControlModifier, std::nullopt},
      {Qt::Key_F2, Qt::NoModifier, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ToWindowCommand(c.key, c.modifiers), c.command) << c.key;
  // Keys outside the window commands still reach the story through ToInputKey; PageUp is the one
  // the history test uses to reopen the history.
  EXPECT_EQ(ToInputKey(Qt::Key_Left, Qt::NoModifier), InputKey::Left);
  EXPECT_EQ(ToInputKey(Qt::Key_Right, Qt::NoModifier), InputKey::Right);
  EXPECT_EQ(ToInputKey(Qt::Key_PageUp, Qt::NoModifier), InputKey::PageUp);
}

// The script is converted to Shift JIS with CRLF line ends. It holds two pages split by blank
// lines, then a two-choice menu whose answers jump to @a or @b, each ending in #Stop. It is
// written before the window is built and shown.
class ComfortWindowTest : public ::testing::Test {
 protected:
  ComfortWindowTest() {
    SetApplication(&app);
    std::string script;
    for (const char* line : {"一頁目", "", "二頁目", "", "森の小道を行く@a", "川へ下る@b", "@a", "小道", "#Stop", "@b",
                             "川", "#Stop"})
      script += Utf8ToSjis(line).value() + "\r\n";
    dir.Write("dat/1.txt", script);
    window = std::make_unique<MainWindow>();
    window->show();
  }
  // WindowZoom() is read as a free function, so the zoom outlives the window; full screen and zoom
  // are reset before the window goes, so the next test starts windowed at 1x.
  ~ComfortWindowTest() override {
    window->SetFullScreen(false);
    window->SetZoom(1);
    window.reset();
    ReleaseEngine();
    SetApplication(nullptr);
  }
  // sendEvent delivers synchronously, so the engine has acted on the key by the time Key returns.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&window->FindWidget("messageLabel"), &press);
  }
  // The delta is vertical and in eighths of a degree: 120 is one notch, positive is away from the
  // user.
  void Wheel(int delta) {
    QWheelEvent event(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window->FindWidget("textArea"), &event);
  }
  // A full press and release pair at local point (2, 2), with the global point mapped from the
  // target, as a real click would arrive.
  void Click(QWidget& target) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
  }
  QWidget& HistoryWidget() { return *window->findChild<QWidget*>(QStringLiteral("historyView")); }
  // The caption is Shift JIS, so it is decoded to UTF-8 to compare with the literals below.
  std::string Message() { return SjisToUtf8(window->FindControl("messageLabel").Caption()); }

  test::TempDir dir;
  RecordingApplication app;
  std::unique_ptr<MainWindow> window;
};

// The window is 206x190 per zoom step. On the 800-wide screen 3x gives 618, which fits, and 4x
// gives 824, which does not. So full screen picks 3 and centres 618x570 at x = (800 - 618) / 2 =
// 91. The text area is 128, 208 and 64 units times 3. Column 45, half the left margin, must be
// black. Leaving full screen restores the 2x size 412x380 and the old position.
TEST_F(ComfortWindowTest, FullScreenCentresTheLargestWholeFactorAndLeavingRestoresTheWindow) {
  window->SetZoom(2);
  const QPoint position = window->pos();
  Key(Qt::Key_F11);
  ASSERT_TRUE(window->FullScreen());
  const QSize screen = window->screen()->geometry().size();
  ASSERT_EQ(screen.width(), 800) << "three times the window's width fit, four do not";
  EXPECT_EQ(window->size(), screen);
  EXPECT_EQ(WindowZoom(), 3);
  const QPoint corner((screen.width() - 618) / 2, (screen.height() - 570) / 2);
  EXPECT_EQ(window->ContentGeometry(), QRect(corner, QSize(618, 570)));
  EXPECT_EQ(window->FindWidget("textArea").geometry(), QRect(0, 384, 624, 192)) << "laid out at 3x";
  const QImage shot = window->grab().toImage();
  EXPECT_EQ(shot.pixelColor(corner.x() / 2, 300), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(corner + QPoint(10, 10)), QColor(0x44, 0xFF, 0x88));
  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(WindowZoom(), 3) << "no zoom in full screen";
  Key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_FALSE(window->FullScreen());
  EXPECT_EQ(window->size(), QSize(412, 380));
  EXPECT_EQ(window->pos(), position);
  EXPECT_EQ(window->ContentGeometry(), QRect(0, 0, 412, 380));
}

// The wheel notch towards the picture opens the history. It covers the content area, expressed in
// the window's own coordinates. A right click on it closes it without opening the data menu. A
// left click closes it without advancing the page. choiceLabel1 holds the second answer. History
// page 0 is that answer, marked with ▶, so index 0 is the newest entry.
TEST_F(ComfortWindowTest, TheHistoryCoversTheWindowUntilClosedAndTheStoryWaits) {
  Key(Qt::Key_Space);  // the second page
  ASSERT_EQ(Message(), "二頁目\r\n");
  EXPECT_FALSE(HistoryWidget().isVisible());
  Wheel(120);
  ASSERT_TRUE(HistoryWidget().isVisible());
  EXPECT_EQ(HistoryWidget().geometry(), window->ContentGeometry().translated(-window->ContentGeometry().topLeft()));
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), HistoryWidget().mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&HistoryWidget(), &rightClick);  // reaches no data menu
  EXPECT_FALSE(HistoryWidget().isVisible());
  EXPECT_FALSE(window->FindControl("dataMenuPage").Visible());
  Key(Qt::Key_PageUp);
  ASSERT_TRUE(HistoryWidget().isVisible());
  const QImage shot = window->grab().toImage();
  EXPECT_EQ(shot.pixelColor(100, 150), QColor(0x66, 0x44, 0x22)) << "the text area's colour under the page";
  Click(HistoryWidget());
  EXPECT_FALSE(HistoryWidget().isVisible());
  EXPECT_EQ(Message(), "二頁目\r\n") << "the click only closed the history";
  Key(Qt::Key_Space);
  EXPECT_EQ(Message(), "") << "the menu";
  Click(window->FindWidget("choiceLabel1"));
  ASSERT_GE(History().Count(), 3u);
  EXPECT_EQ(HistoryPageText(History().Page(0)), "▶ 川へ下る\r\n");
}

// The box is a child of the window named keyHelp; a second F1 must reuse it, so exactly one
// QMessageBox child exists afterwards.
TEST_F(ComfortWindowTest, F1ShowsEveryKeyInABoxOverTheWindow) {
  Key(Qt::Key_F1);
  auto* box = window->findChild<QMessageBox*>(QStringLiteral("keyHelp"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->parentWidget(), window.get());
  for (const KeyHelpRow& row : KeyHelp())
    EXPECT_TRUE(box->text().contains(QString::fromUtf8(row.keys.data(), static_cast<qsizetype>(row.keys.size()))))
        << row.keys;
  Key(Qt::Key_F1);
  EXPECT_EQ(window->findChildren<QMessageBox*>().size(), 1) << "one box, raised again";
  box->close();
}

}  // namespace
}  // namespace vor
