// The toolkit side of keys, wheel and zoom: which toolkit keys the table sees, how the
// zoom steps, and the window at a zoom (widgets multiplied, the engine's view not).
#include "app/key_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "app/main_window.h"
#include "app/window_zoom.h"
#include "engine/application.h"
#include "engine/story_engine.h"
#include "common/code_page.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// Digits 1 to 8 map to inputs, 9 and 0 do not. Shift does not block a digit, but Ctrl blocks
// Space. Ctrl+Shift+Plus and Ctrl+Equal both zoom in, and Ctrl+0 resets. Plain Plus and
// Ctrl+Alt+Plus give nothing. No row maps to both an input and a zoom step.
TEST(KeyInputTest, ToolkitKeysAndTheirModifiers) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<InputKey> input;
    std::optional<ZoomStep> zoom;
  } cases[] = {
      {Qt::Key_Space, Qt::NoModifier, InputKey::Space, std::nullopt},
      {Qt::Key_Return, Qt::NoModifier, InputKey::Return, std::nullopt},
      {Qt::Key_Enter, Qt::NoModifier, InputKey::Enter, std::nullopt},
      {Qt::Key_PageDown, Qt::NoModifier, InputKey::PageDown, std::nullopt},
      {Qt::Key_Escape, Qt::NoModifier, InputKey::Escape, std::nullopt},
      {Qt::Key_1, Qt::NoModifier, InputKey::Digit1, std::nullopt},
      {Qt::Key_8, Qt::ShiftModifier, InputKey::Digit8, std::nullopt},
      {Qt::Key_9, Qt::NoModifier, std::nullopt, std::nullopt},
      {Qt::Key_0, Qt::NoModifier, std::nullopt, std::nullopt},
      {Qt::Key_S, Qt::NoModifier, std::nullopt, std::nullopt},
      {Qt::Key_Space, Qt::ControlModifier, std::nullopt, std::nullopt},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt, ZoomStep::In},
      {Qt::Key_Equal, Qt::ControlModifier, std::nullopt, ZoomStep::In},
      {Qt::Key_Minus, Qt::ControlModifier, std::nullopt, ZoomStep::Out},
      {Qt::Key_0, Qt::ControlModifier, std::nullopt, ZoomStep::Reset},
      {Qt::Key_Plus, Qt::NoModifier, std::nullopt, std::nullopt},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::AltModifier, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToInputKey(c.key, c.modifiers), c.input) << c.key;
    EXPECT_EQ(ToZoomStep(c.key, c.modifiers), c.zoom) << c.key;
  }
}

// In and Out stop at the ends of the 1 to 4 range instead of wrapping; Reset returns to 1 from any
// zoom.
TEST(KeyInputTest, ZoomStepsStayWithinOneToFour) {
  EXPECT_EQ(ZoomAfter(1, ZoomStep::In), 2);
  EXPECT_EQ(ZoomAfter(4, ZoomStep::In), 4);
  EXPECT_EQ(ZoomAfter(2, ZoomStep::Out), 1);
  EXPECT_EQ(ZoomAfter(1, ZoomStep::Out), 1);
  EXPECT_EQ(ZoomAfter(3, ZoomStep::Reset), 1);
}

// Four one-line pages-in-waiting, so each step of the story adds one line; unlike the full-screen
// fixture, the window is never shown.
class ZoomedWindowTest : public ::testing::Test {
 protected:
  ZoomedWindowTest() {
    SetApplication(&app);
    std::string script;
    for (const char* line : {"一行目", "二行目", "三行目", "四行目"}) script += Utf8ToSjis(line).value() + "\r\n";
    dir.Write("dat/1.txt", script);
    window = std::make_unique<MainWindow>();
  }
  // The zoom is reset before the window is destroyed because WindowZoom() keeps it past the
  // window.
  ~ZoomedWindowTest() override {
    window->SetZoom(1);
    window.reset();
    ReleaseEngine();
    SetApplication(nullptr);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&window->FindWidget("messageLabel"), &press);
  }
  void Wheel(int delta) {
    QWheelEvent event(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window->FindWidget("textArea"), &event);
  }
  std::string Message() { return SjisToUtf8(window->FindControl("messageLabel").Caption()); }

  test::TempDir dir;
  RecordingApplication app;
  std::unique_ptr<MainWindow> window;
};

// For each zoom the widgets and font (12 pixels at 1x) scale by the factor, while the engine's
// playPage control stays at -1, -1, 208x192 in window units. The loop ends at 1, the state the
// fixture's destructor also sets.
TEST_F(ZoomedWindowTest, WidgetsGrowWithTheZoomWhileTheEngineSeesTheWindowsUnits) {
  // The offscreen screen, 800 pixels wide, holds three times the window, not four.
  ASSERT_EQ(window->LargestWindowedZoom(), 3);
  for (int zoom : {2, 3, 1}) {
    window->SetZoom(zoom);
    EXPECT_EQ(window->size(), QSize(206 * zoom, 190 * zoom));
    EXPECT_EQ(window->FindWidget("textArea").geometry(), QRect(0, 128 * zoom, 208 * zoom, 64 * zoom));
    EXPECT_EQ(window->FindWidget("choiceLabel4").geometry(), QRect(106 * zoom, 3 * zoom, 96 * zoom, 14 * zoom));
    const Control& page = window->FindControl("playPage");
    EXPECT_EQ((std::array{page.Left(), page.Top(), page.Width(), page.Height()}), (std::array{-1, -1, 208, 192}));
    EXPECT_EQ(window->FindWidget("saveButton0").font().pixelSize(), 12 * zoom);
  }
}

// A stored 4 is cut to the largest zoom that fits, 3 on this screen. Ctrl+Plus there does nothing,
// and one Ctrl+Minus steps from 3 to 2, giving 412x380.
TEST_F(ZoomedWindowTest, TheWindowNeverGrowsPastTheScreen) {
  window->SetZoom(4);  // as a zoom stored on a larger screen
  EXPECT_EQ(window->size(), QSize(206 * 3, 190 * 3));
  EXPECT_EQ(WindowZoom(), 3);
  for (int i = 0; i < 2; ++i) Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(window->size(), QSize(206 * 3, 190 * 3)) << "Ctrl+Plus at the largest fitting zoom";
  Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(window->size(), QSize(206 * 2, 190 * 2));
}

// Wheel deltas add up to a notch: two -60 events make one -120 step and show the third line. A
// positive delta and the S key, which maps to no input, leave the text unchanged.
TEST_F(ZoomedWindowTest, KeysAndWheelStepTheStory) {
  EXPECT_EQ(Message(), "一行目\r\n");
  Key(Qt::Key_Space);
  EXPECT_EQ(Message(), "一行目\r\n二行目\r\n");
  Wheel(-60);  // half a notch: nothing yet
  EXPECT_EQ(Message(), "一行目\r\n二行目\r\n");
  Wheel(-60);
  EXPECT_EQ(Message(), "一行目\r\n二行目\r\n三行目\r\n");
  Wheel(120);  // towards the picture: nothing
  EXPECT_EQ(Message(), "一行目\r\n二行目\r\n三行目\r\n");
  Key(Qt::Key_S);
  EXPECT_EQ(Message(), "一行目\r\n二行目\r\n三行目\r\n");
}

}  // namespace
}  // namespace vor
