#include "frontend/key_bindings.h"

#include <array>

#include "engine/engine_state.h"
#include "engine/story_engine.h"
#include "frontend/page_history.h"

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
    KeyBinding{K::Left, G::HighlightAcross, 0},
    KeyBinding{K::Right, G::HighlightAcross, 1},
    KeyBinding{K::PageUp, G::OpenHistory, 0},
    KeyBinding{K::WheelUp, G::OpenHistory, 0},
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

// In a menu of two columns, the choice level with the highlighted one in the column
// `toRight` names; where that column is shorter, its last choice. From no highlight,
// the top of that column. -1 when there is none to move to.
std::int32_t ChoiceAcross(bool toRight) {
  const std::int32_t perColumn = (Engine.LastChoiceIndex + 1) / 2;
  if (perColumn <= 0 || !ChoiceShown(perColumn)) return -1;  // one column only
  const std::int32_t row =
      ChoiceShown(Engine.HighlightedChoice) ? Engine.HighlightedChoice % perColumn : 0;
  const std::int32_t first = toRight ? perColumn : 0;
  for (std::int32_t at = first + row; at >= first; --at)
    if (ChoiceShown(at)) return at;
  return -1;
}

void BrowseHistory(InputKey key) {
  PageHistory& history = History();
  switch (key) {
    case K::PageUp:
    case K::WheelUp:
      history.Older();
      break;
    case K::PageDown:
    case K::WheelDown:
      history.Newer();
      break;
    case K::Space:
    case K::Enter:
    case K::Return:
    case K::Escape:
      history.Close();
      break;
    default:
      break;
  }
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
    case G::HighlightAcross:
      if (const std::int32_t across = ChoiceAcross(binding.choice == 1); across >= 0) HighlightChoice(across);
      break;
    case G::OpenHistory:
      // As the data menu, only while the story waits for the reader: with a step
      // pending, the story would go on behind the history.
      if (!Engine.StepPending) History().Open();
      break;
    case G::RightClick:
      break;
  }
}

}  // namespace

std::span<const KeyBinding> KeyBindings() { return kBindings; }

void PerformKey(InputKey key) {
  if (History().Showing()) {
    BrowseHistory(key);
    return;
  }
  for (const KeyBinding& binding : kBindings)
    if (binding.key == key) MakeGesture(binding);
}

}  // namespace vor
