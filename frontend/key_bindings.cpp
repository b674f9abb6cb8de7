#include "frontend/key_bindings.h"

#include <array>

#include "engine/engine_state.h"
#include "engine/story_engine.h"

namespace vor {
namespace {

using K = InputKey;
using G = Gesture;

constexpr std::array kBindings{
    KeyBinding{K::Space, G::ClickText, 0},
    KeyBinding{K::PageDown, G::ClickText, 0},
    KeyBinding{K::WheelDown, G::ClickText, 0},
    KeyBinding{K::Enter, G::PickOrClickText, 0},
    KeyBinding{K::Return, G::PickOrClickText, 0},
    KeyBinding{K::Up, G::HighlightPrevious, 0},
    KeyBinding{K::Down, G::HighlightNext, 0},
    KeyBinding{K::Escape, G::RightClick, 0},
    KeyBinding{K::Digit1, G::ClickChoice, 0},
    KeyBinding{K::Digit2, G::ClickChoice, 1},
    KeyBinding{K::Digit3, G::ClickChoice, 2},
    KeyBinding{K::Digit4, G::ClickChoice, 3},
    KeyBinding{K::Digit5, G::ClickChoice, 4},
    KeyBinding{K::Digit6, G::ClickChoice, 5},
    KeyBinding{K::Digit7, G::ClickChoice, 6},
    KeyBinding{K::Digit8, G::ClickChoice, 7},
};

bool Shown(const Control* control) { return control != nullptr && control->Visible(); }

// The choice labels stand in index order, which is also the order a reader sees them
// in: labels 0 to 3 fill the left column from the top, 4 to 7 the right one.
bool ChoiceShown(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(Engine.ChoiceLabels.size())) return false;
  return Shown(Engine.ChoiceLabels[static_cast<std::size_t>(index)]);
}

// The next shown choice from the highlighted one in direction `step`, round the end;
// from no highlight, the first (or, going back, the last). -1 when none is shown.
std::int32_t NextShownChoice(int step) {
  const auto count = static_cast<std::int32_t>(Engine.ChoiceLabels.size());
  std::int32_t at = ChoiceShown(Engine.HighlightedChoice) ? Engine.HighlightedChoice : (step > 0 ? -1 : count);
  for (std::int32_t tried = 0; tried < count; ++tried) {
    at = ((at + step) % count + count) % count;
    if (ChoiceShown(at)) return at;
  }
  return -1;
}

void MakeGesture(const KeyBinding& binding) {
  // Everything but the right click happens on the play page, which the data menu covers.
  if (binding.gesture == G::RightClick) {
    if (Shown(Engine.PlayPage)) {
      OpenDataMenu();
    } else if (Shown(Engine.DataMenuPage)) {
      CloseDataMenu();
    }
    return;
  }
  if (!Shown(Engine.PlayPage)) return;
  switch (binding.gesture) {
    case G::ClickText:
      AdvanceScript();
      break;
    case G::PickOrClickText:
      if (ChoiceShown(Engine.HighlightedChoice)) {
        SelectChoice(Engine.HighlightedChoice);
      } else {
        AdvanceScript();
      }
      break;
    case G::HighlightPrevious:
    case G::HighlightNext:
      if (const std::int32_t next = NextShownChoice(binding.gesture == G::HighlightNext ? 1 : -1); next >= 0)
        HighlightChoice(next);
      break;
    case G::ClickChoice:
      if (ChoiceShown(binding.choice)) SelectChoice(binding.choice);
      break;
    case G::RightClick:
      break;
  }
}

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kBindings; }

void PerformKey(InputKey key) {
  for (const KeyBinding& binding : kBindings)
    if (binding.key == key) MakeGesture(binding);
}

}  // namespace vor
