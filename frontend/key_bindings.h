// The keyboard and the mouse wheel stand for mouse gestures on the window, and reach
// the engine only through the operations those gestures call, and only where the
// gesture could be made (a hidden control takes no click). Saving and loading have no
// key: a stray press must never overwrite a slot.
#pragma once

#include <cstdint>
#include <span>

namespace vor {

enum class InputKey {
  Space, Enter, Return, PageDown, WheelDown,  // one notch of the wheel, towards the reader
  Up, Down, Escape,
  Left, Right,               // across the columns of a two-column menu
  PageUp, WheelUp,           // one notch of the wheel, away from the reader
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8,
};

enum class Gesture {
  ClickText,          // a click on the text area
  PickOrClickText,    // a click on the highlighted choice; without one, on the text area
  HighlightPrevious,  // the pointer onto the choice before the highlighted one
  HighlightNext,      // the pointer onto the choice after it
  ClickChoice,        // a click on the choice at `choice` in the menu's visual order
  RightClick,         // a right click: opens the data menu, or closes it
  HighlightAcross,    // the pointer onto the choice beside the highlighted one, in the other column
  OpenHistory,        // the pages already read; see page_history.h
};

struct KeyBinding {
  InputKey key;
  Gesture gesture;
  std::int32_t choice;  // for ClickChoice: 0 for the first choice; for HighlightAcross: 1 rightwards
};

std::span<const KeyBinding> KeyBindings();

// Makes the key's gesture on the window as it stands. While the history of pages shows,
// keys browse it instead and reach nothing else: Page Up and the wheel away from the
// reader go back, Page Down and the wheel towards them come forward (past the newest
// page they close it), and the keys that click or right-click close it.
void PerformKey(InputKey key);

}  // namespace vor
