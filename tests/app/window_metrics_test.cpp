// The window is built from its metrics, and the checker measures text as the window
// draws it: these tests hold the two together.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "app/main_window.h"
#include "frontend/window_definition.h"
#include "check/text_width.h"
#include "frontend/window_metrics.h"
#include "engine/application.h"
#include "engine/story_engine.h"
#include "tests/support/temp_dir.h"

namespace vor {
namespace {

// Throws when no control has the name, so a renamed control fails the test instead of comparing
// against nothing.
const ControlDefinition& Definition(std::string_view name) {
  for (const ControlDefinition& definition : ControlDefinitions())
    if (definition.name == name) return definition;
  throw std::runtime_error("no control " + std::string(name));
}

TEST(WindowMetrics, TheWindowIsBuiltFromThem) {
  const ControlDefinition& message = Definition("messageLabel");
  EXPECT_EQ(window::kMessageWidth, message.width);
  EXPECT_EQ(window::kMessageFont.pixelHeight, message.font.pixelHeight);
  EXPECT_EQ(window::kMessageFont.bold, message.font.bold);
  const ControlDefinition& choice = Definition("choiceLabel0");
  EXPECT_EQ(window::kChoiceFont.pixelHeight, choice.font.pixelHeight);
  EXPECT_EQ(window::kChoiceFont.bold, choice.font.bold);
  const ControlDefinition& pictureArea = Definition("pictureArea");
  EXPECT_EQ(window::kPictureAreaWidth, pictureArea.width);
  EXPECT_EQ(window::kPictureAreaHeight, pictureArea.height);

  // The choice widths are the ones the window configures the engine with.
  RecordingApplication app;
  // The engine's choice widths are set while the window is built, so an application must be in
  // place first.
  SetApplication(&app);
  {
    // Scoped so the window and temporary folder are gone before the engine is released and the
    // application cleared.
    test::TempDir dir;
    dir.Write("dat/1.txt", "a\r\n");
    MainWindow window;
    EXPECT_EQ(window::kNarrowChoiceWidth, Engine.NarrowChoiceWidth);
    EXPECT_EQ(window::kWideChoiceWidth, Engine.WideChoiceWidth);
    // The choices fill two columns of equal length, so one column holds half of LastChoiceIndex
    // plus one.
    EXPECT_EQ(window::kChoicesInOneColumn, (Engine.LastChoiceIndex + 1) / 2);
  }
  ReleaseEngine();
  SetApplication(nullptr);
}

TEST(WindowMetrics, TheCheckersTextWidthsAreTheWindowsOwn) {
  for (const char* text : {"It is raining.", "北へ向かう　ＡＢＣ", "Wide WWW and narrow iii", ""}) {
    for (const window::Font font : {window::kMessageFont, window::kChoiceFont}) {
      // Measures with the font the window builds from the same pixel height and weight, for each
      // sample, full-width text and the empty string included.
      const QFontMetrics window(DefinitionFont(font.pixelHeight, font.bold));
      EXPECT_EQ(check::TextWidth(text, font), window.horizontalAdvance(QString::fromUtf8(text))) << text;
    }
  }
}

}  // namespace
}  // namespace vor
