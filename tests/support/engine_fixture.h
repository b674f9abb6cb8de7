// The engine configured and bound as the window does it, on in-memory controls, in a
// temporary story folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/application.h"
#include "engine/plain_controls.h"
#include "engine/story_engine.h"
#include "tests/support/temp_dir.h"

namespace vor::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // Writes dat/1.txt (Shift-JIS bytes, lines joined with CR LF) and loads it.
  void LoadStory(std::initializer_list<std::string> lines);
  void WriteStory(std::initializer_list<std::string> lines);

  // The visible choice captions, in label order.
  std::vector<std::string> VisibleCaptions() const;

  TempDir dir;
  RecordingApplication app;
  PlainControl messageLabel, pictureArea, playPage, dataMenuPage;
  PlainPictureControl pictureImage;
  std::array<PlainControl, 8> choiceLabels;
  std::array<PlainControl, 3> loadButtons;
};

}  // namespace vor::test
