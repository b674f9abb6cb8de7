// The window after OnCreate, on the offscreen platform, with a story in a temporary
// folder; and the wiring of clicks, double-clicks, right clicks and pointer movement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMouseEvent>

#include "app/main_window.h"
#include "frontend/window_definition.h"
#include "engine/application.h"
#include "engine/story_engine.h"
#include "media/bmp_decoder.h"
#include "common/code_page.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// value() throws when the text cannot be written in Shift-JIS, so a bad test line fails loudly.
std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8).value(); }

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { SetApplication(&app); }
  // The window goes first, then the engine is released and the application cleared, the reverse of
  // the order they were set up in.
  ~WindowTest() override {
    form.reset();
    ReleaseEngine();
    SetApplication(nullptr);
  }

  // Each line is converted to Shift-JIS and ended with CR LF before the file is written; the
  // window is built only after, since building it reads the script, as
  // AMissingScriptShowsItsMessageAndAsksToEnd shows.
  void Start(std::initializer_list<const char*> lines) {
    std::string script;
    for (const char* line : lines) script += Sjis(line) + "\r\n";
    dir.Write("dat/1.txt", script);
    form = std::make_unique<MainWindow>();
  }

  QWidget& W(const char* name) { return form->FindWidget(name); }
  Control& C(const char* name) { return form->FindControl(name); }
  std::string Message() { return SjisToUtf8(C("messageLabel").Caption()); }

  // Release and move events carry no held button, while a press or double-click carries the one
  // pressed; the point (2, 2) lies inside every control these tests touch.
  void Send(QWidget& target, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at(2, 2);
    QMouseEvent event(type, at, target.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
  }
  void Click(QWidget& target) {
    Send(target, QEvent::MouseButtonPress);
    Send(target, QEvent::MouseButtonRelease);
  }
  // What the platform delivers for a quick pair of clicks.
  void DoubleClick(QWidget& target) {
    // The double-click event comes after the second press and before its release, in that order.
    Click(target);
    Send(target, QEvent::MouseButtonPress);
    Send(target, QEvent::MouseButtonDblClick);
    Send(target, QEvent::MouseButtonRelease);
  }
  void RightClick(QWidget& target) {
    // A right click is delivered as a context-menu event from the mouse, not as a button press.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&target, &event);
  }

  test::TempDir dir;
  RecordingApplication app;
  std::unique_ptr<MainWindow> form;
};

TEST_F(WindowTest, OnCreateShrinksTheWindowAndPlacesBothPages) {
  Start({"一行目"});
  EXPECT_EQ(form->size(), QSize(206, 190));
  // Equal minimum and maximum sizes fix the window at 206 by 190, so the reader cannot resize it.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  // Listed by name: the story folder's, then the player's.
  EXPECT_EQ(form->windowTitle(), QDir::current().dirName() + QStringLiteral(" — v_or"));
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Both pages reach one pixel past every edge: they start at -1, -1, and 208 by 192 covers the
  // 206 by 190 window with one pixel to spare on each side.
  for (const char* page : {"playPage", "dataMenuPage"}) EXPECT_EQ(W(page).geometry(), QRect(-1, -1, 208, 192)) << page;
  EXPECT_TRUE(C("playPage").Visible());
  EXPECT_FALSE(C("dataMenuPage").Visible());
  EXPECT_FALSE(C("pictureImage").Visible());
  EXPECT_EQ(Message(), "一行目\r\n");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(form->ChoiceLabels[i], &C(("choiceLabel" + std::to_string(i)).c_str()));
    EXPECT_EQ(form->ChoiceLabels[i]->Tag(), i);
    EXPECT_FALSE(form->ChoiceLabels[i]->Visible());
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form->LoadButtons[i], &C(("loadButton" + std::to_string(i)).c_str()));
    EXPECT_EQ(form->LoadButtons[i]->Tag(), i);
  }
  EXPECT_EQ(app.messages, 0);
}

TEST_F(WindowTest, ControlsCarryTheValuesOfTheDefinition) {
  Start({"一行目"});
  struct Expected {
    const char* name;
    QRect geometry;
    Rgb color, fontColor;
    int pixelSize;
    bool bold;
    std::int32_t tag;
    const char* caption;
  };
  const Expected table[] = {
      {"pictureArea", {0, 0, 208, 128}, 0x44FF88, 0x000000, 12, false, 0, ""},
      {"textArea", {0, 128, 208, 64}, 0x664422, 0x000000, 12, false, 0, ""},
      {"messageLabel", {8, 4, 193, 57}, 0x664422, 0xFFDDBB, 13, true, 0, "一行目\r\n"},
      {"dataMenuTitle", {64, 8, 85, 13}, 0x44CC88, 0x000000, 13, true, 0, "データメニュー"},
      {"saveButton1", {16, 72, 73, 25}, kButtonFace, 0x000000, 12, true, 1, "セーブ １"},
      {"saveButton2", {16, 112, 73, 25}, kButtonFace, 0x000000, 12, true, 2, "セーブ ２"},
      {"saveButton0", {16, 32, 73, 25}, kButtonFace, 0x000000, 12, true, 0, "セーブ ０"},
      {"loadButton1", {112, 72, 73, 25}, kButtonFace, 0x000000, 12, true, 1, "ロード １"},
      {"loadButton2", {112, 112, 73, 25}, kButtonFace, 0x000000, 12, true, 2, "ロード ２"},
      {"loadButton0", {112, 32, 73, 25}, kButtonFace, 0x000000, 12, true, 0, "ロード ０"},
      {"cancelButton", {64, 152, 81, 25}, kButtonFace, 0x000000, 12, true, 0, "キャンセル"},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(W(e.name).geometry(), e.geometry);
    EXPECT_EQ(C(e.name).Color(), e.color);
    EXPECT_EQ(C(e.name).FontColor(), e.fontColor);
    EXPECT_EQ(W(e.name).font().pixelSize(), e.pixelSize);
    EXPECT_EQ(W(e.name).font().bold(), e.bold);
    EXPECT_EQ(C(e.name).Tag(), e.tag);
    EXPECT_EQ(SjisToUtf8(C(e.name).Caption()), e.caption);
  }
  // Choice labels: geometry of the definition, colours of the message label (ResetEngine).
  for (int i = 0; i < 8; ++i) {
    const std::string name = "choiceLabel" + std::to_string(i);
    const QRect geometry = W(name.c_str()).geometry();
    // Two columns of four: label 5 is in the second column at x 106, in row 5 % 4 = 1, so its y is
    // 3 + 15 = 18.
    EXPECT_EQ(geometry.topLeft(), QPoint(i < 4 ? 7 : 106, 3 + 15 * (i % 4))) << name;
    EXPECT_EQ(geometry.height(), 14) << name;
    EXPECT_EQ(C(name.c_str()).Color(), 0x664422u) << name;
    EXPECT_EQ(C(name.c_str()).FontColor(), 0xFFDDBBu) << name;
  }
}

TEST_F(WindowTest, LaterControlsLieAboveEarlierSiblings) {
  Start({"一行目"});
  // Qt draws later children above earlier ones, so the order in children() is the stacking order.
  const QObjectList& text = W("textArea").children();
  EXPECT_LT(text.indexOf(&W("messageLabel")), text.indexOf(&W("choiceLabel0")));
  const QObjectList& pages = W("playPage").parentWidget()->children();
  EXPECT_LT(pages.indexOf(&W("playPage")), pages.indexOf(&W("dataMenuPage")));
}

// A picture larger than the area is decoded only where the area shows it; the window
// draws that part where the whole picture would have put it.
TEST_F(WindowTest, APictureLargerThanTheAreaShowsItsCentre) {
  const std::string file = test::BusyBmpFile({641, 479});
  dir.Write("dat/big.bmp", file);
  Start({"#Cg big.bmp", "一"});
  // The picture is centred on the 208 by 128 area: (641 - 208) / 2 = 216.5 and (479 - 128) / 2 =
  // 175.5, truncated to offsets of -216 and -175.
  EXPECT_EQ(C("pictureImage").Left(), -216);
  EXPECT_EQ(C("pictureImage").Top(), -175);
  const Image whole = DecodeBmpFile(test::AsBytes(file));
  const QImage shown = W("pictureArea").grab().toImage();
  ASSERT_EQ(shown.width(), 208);
  int wrong = 0;
  for (int y = 0; y < 128; ++y) {
    // The grabbed pixel's alpha is forced opaque before comparing; area pixel (x, y) must match
    // the whole picture at (x + 216, y + 175).
    for (int x = 0; x < 208; ++x) wrong += (shown.pixel(x, y) | 0xFF000000u) != whole.PixelAt(x + 216, y + 175);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(WindowTest, ClicksAndDoubleClicksOnTheTextAdvance) {
  Start({"一", "二", "三", "四"});
  Click(W("textArea"));
  // One click shows one more line.
  EXPECT_EQ(Message(), "一\r\n二\r\n");
  DoubleClick(W("messageLabel"));
  // The double-click sequence advances two lines, to four, not three.
  EXPECT_EQ(Message(), "一\r\n二\r\n三\r\n四\r\n");
  // A press released elsewhere is no click.
  Send(W("pictureArea"), QEvent::MouseButtonPress);
  // Released at (-50, -50), outside the area, so the press counts as no click and the text stays
  // as it was.
  QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-50, -50), W("pictureArea").mapToGlobal(QPointF(-50, -50)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&W("pictureArea"), &away);
  EXPECT_EQ(Message(), "一\r\n二\r\n三\r\n四\r\n");
}

TEST_F(WindowTest, ChoiceLabelsHighlightAndADoubleClickSelectsOnce) {
  Start({"はい@yes", "いいえ@no", "@yes", "はいを選んだ", "@no", "いいえを選んだ"});
  ASSERT_TRUE(C("choiceLabel0").Visible());
  // Hovering a choice label gives it the message label's font colour as its background; moving
  // onto the message label puts back the message label's background colour.
  Send(W("choiceLabel1"), QEvent::MouseMove, Qt::NoButton);
  EXPECT_EQ(C("choiceLabel1").Color(), 0xFFDDBBu);
  Send(W("messageLabel"), QEvent::MouseMove, Qt::NoButton);
  EXPECT_EQ(C("choiceLabel1").Color(), 0x664422u);
  DoubleClick(W("choiceLabel0"));
  // The first click of the pair already chose and hid the labels, so the double-click that follows
  // selects nothing more.
  EXPECT_FALSE(C("choiceLabel0").Visible());
  AutoStepTick();  // the jump to the label goes on by itself
  EXPECT_EQ(Message(), "はいを選んだ\r\n");
}

TEST_F(WindowTest, RightClicksOpenAndCloseTheDataMenuAndButtonsPassTheirSlot) {
  Start({"一", "二"});
  RightClick(W("messageLabel"));
  EXPECT_TRUE(C("dataMenuPage").Visible());
  EXPECT_FALSE(C("playPage").Visible());
  // Slot 2's button writes save2.dat, its tag naming the slot.
  static_cast<QPushButton&>(W("saveButton2")).click();
  EXPECT_EQ(dir.Read("save2.dat").size(), 2776u);
  // No button keeps the focus, so Space in the reopened menu saves nothing.
  for (const char* name : {"saveButton0", "saveButton1", "saveButton2", "loadButton0", "loadButton1", "loadButton2",
                           "cancelButton"})
    EXPECT_EQ(W(name).focusPolicy(), Qt::NoFocus) << name;
  // A right click on the menu closes it and shows the play page again.
  RightClick(W("dataMenuTitle"));
  EXPECT_FALSE(C("dataMenuPage").Visible());
  EXPECT_TRUE(C("playPage").Visible());
}

TEST_F(WindowTest, AMissingScriptShowsItsMessageAndAsksToEnd) {
  // No dat/1.txt was written, so building the window shows exactly one message, asks the
  // application to end and leaves the message label empty.
  form = std::make_unique<MainWindow>();
  EXPECT_EQ(app.messages, 1);
  EXPECT_EQ(app.lastCaption, "ZQ");
  EXPECT_TRUE(app.terminateRequested);
  EXPECT_EQ(Message(), "");
}

}  // namespace
}  // namespace vor
