// The engine record, its configuration and binding to the window's controls, and the
// reset to the idle state.
#include "engine/engine_state.h"

#include "common/errors.h"
#include "engine/page_observer.h"
#include "engine/story_engine.h"

namespace vor {

EngineState Engine;

// Must run before BindEngine, which sizes the choice slots from LastChoiceIndex.
void ConfigureEngine(std::int32_t maxMessageLines, std::int32_t lastChoiceIndex,
                     std::int32_t narrowChoiceWidth, std::int32_t wideChoiceWidth) {
  Engine.MaxMessageLines = maxMessageLines;
  Engine.LastChoiceIndex = lastChoiceIndex;
  Engine.NarrowChoiceWidth = narrowChoiceWidth;
  Engine.WideChoiceWidth = wideChoiceWidth;
}

// There are LastChoiceIndex + 1 choice slots: labels beyond them raise the range error, and slots
// without a label stay null. At least kSlotCount load buttons must be given; any extra ones are
// ignored.
void BindEngine(Control* messageLabel, PictureControl* pictureImage, std::span<Control* const> choiceLabels,
                Control* pictureArea, Control* playPage, Control* dataMenuPage, std::span<Control* const> loadButtons) {
  Engine.MessageLabel = messageLabel;
  Engine.PictureImage = pictureImage;
  const std::size_t slots = static_cast<std::size_t>(Engine.LastChoiceIndex + 1);
  Engine.ChoiceTargets.resize(slots);
  Engine.ChoiceLabels.resize(slots, nullptr);
  for (std::size_t i = 0; i < choiceLabels.size(); ++i) At(Engine.ChoiceLabels, static_cast<long long>(i)) = choiceLabels[i];
  Engine.PictureArea = pictureArea;
  Engine.PlayPage = playPage;
  Engine.DataMenuPage = dataMenuPage;
  for (std::size_t i = 0; i < Engine.LoadButtons.size(); ++i) Engine.LoadButtons[i] = At(loadButtons, static_cast<long long>(i));
}

// Needs bound controls, because hiding the choices recolours each label from the message label.
// The current line and the script stay as they are.
void ResetEngine() {
  HideChoices();
  Engine.MessageLineCount = 0;
  Engine.MessageText.clear();
  Engine.Stopped = 0;
  Engine.StepPending = false;
  Engine.ChoiceActive = 0;
  NotifyStoryRestarted();
}

void ReleaseEngine() {
  Engine.ChoiceLabels.clear();
  Engine.ChoiceTargets.clear();
  Engine.CurrentMidi.clear();
  Engine.CurrentCg.clear();
  Engine.MessageText.clear();
  // Swapping with an empty string frees each line's storage, which clear would keep.
  for (std::string& line : Engine.ScriptLines) std::string().swap(line);
}

}  // namespace vor
