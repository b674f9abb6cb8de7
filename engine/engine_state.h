// The scenario engine's one state record. There is exactly one engine per program;
// every engine operation works on `Engine`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/controls.h"

namespace vor {

constexpr int kScriptCapacity = 10000;
constexpr int kSlotCount = 3;

struct EngineState {
  // Script table: entry i is line i of the script after comment removal, then "#End".
  std::array<std::string, kScriptCapacity> ScriptLines;
  std::int32_t CurrentLine = 0;
  std::int32_t LineCount = 0;

  // Message window: every line of the page ends with "\r\n".
  std::string MessageText;
  std::int32_t MessageLineCount = 0;
  // Where the page on show began: the line whose step cleared it or started it afresh.
  // Not saved; -1 when unknown, after a slot has been loaded. A reloaded script finds
  // the reader's page by it.
  std::int32_t PageStartLine = -1;

  // Flow flags. Stopped and ChoiceActive are bytes because slot files hold them as
  // such; ChoiceActive is tested for exactly 1.
  std::uint8_t Stopped = 0;
  bool StepPending = false;
  std::uint8_t ChoiceActive = 0;

  // Media memory, so that a slot can bring the picture and the music back.
  std::string CurrentCg;
  std::string CurrentMidi;

  // Choice slots.
  std::vector<std::string> ChoiceTargets;
  std::int32_t HighlightedChoice = 0;

  // Configuration.
  std::int32_t MaxMessageLines = 0;
  std::int32_t LastChoiceIndex = 0;
  std::int32_t NarrowChoiceWidth = 0;
  std::int32_t WideChoiceWidth = 0;

  // Bound controls (not owned).
  Control* MessageLabel = nullptr;
  PictureControl* PictureImage = nullptr;
  std::vector<Control*> ChoiceLabels;
  Control* PictureArea = nullptr;
  Control* PlayPage = nullptr;
  Control* DataMenuPage = nullptr;
  std::array<Control*, kSlotCount> LoadButtons{};
};

extern EngineState Engine;

}  // namespace vor
