/*
 * Sets up the engine fixture. The constructor resets the global engine state, installs the
 * recording application, gives the in-memory controls the window's colours and geometry, then
 * binds them to the engine and resets it. The destructor clears both globals again. The story
 * helpers write the script into the temporary folder's dat/1.txt and load it.
 */
#include "tests/support/engine_fixture.h"

#include "frontend/window_metrics.h"

namespace vor::test {

EngineTest::EngineTest() {
  Engine = EngineState{};
  SetApplication(&app);
  // As the window defines them: the message label shows its panel's colours.
  messageLabel.color = 0x664422;
  messageLabel.fontColor = 0xFFDDBB;
  pictureArea.width = window::kPictureAreaWidth;
  pictureArea.height = window::kPictureAreaHeight;
  pictureImage.left = pictureImage.top = 8;
  pictureImage.width = pictureImage.height = 33;
  pictureImage.visible = false;
  dataMenuPage.visible = false;
  for (int i = 0; i < 8; ++i) {
    choiceLabels[i].tag = i;
    // Two columns of four, labels 0 to 3 at left 7 and 4 to 7 at 106, with rows 15 apart: label 5
    // has top 3 + 15 × 1 = 18.
    choiceLabels[i].left = i < 4 ? 7 : 106;
    choiceLabels[i].top = 3 + 15 * (i % 4);
    choiceLabels[i].width = window::kNarrowChoiceWidth;
    choiceLabels[i].height = 14;
  }
  std::array<Control*, 8> labels;
  for (int i = 0; i < 8; ++i) labels[i] = &choiceLabels[i];
  std::array<Control*, 3> buttons{&loadButtons[0], &loadButtons[1], &loadButtons[2]};
  window::ConfigureEngineForWindow();
  BindEngine(&messageLabel, &pictureImage, labels, &pictureArea, &playPage, &dataMenuPage, buttons);
  ResetEngine();
}

EngineTest::~EngineTest() {
  SetApplication(nullptr);
  Engine = EngineState{};
}

void EngineTest::WriteStory(std::initializer_list<std::string> lines) {
  std::string text;
  // Every line ends in CR LF, the last one included.
  for (const std::string& line : lines) text += line + "\r\n";
  dir.Write("dat/1.txt", text);
}

void EngineTest::LoadStory(std::initializer_list<std::string> lines) {
  WriteStory(lines);
  ASSERT_TRUE(LoadScript(kScriptFileName));
}

std::vector<std::string> EngineTest::VisibleCaptions() const {
  std::vector<std::string> captions;
  for (const PlainControl& label : choiceLabels)
    if (label.visible) captions.push_back(label.caption);
  return captions;
}

}  // namespace vor::test
